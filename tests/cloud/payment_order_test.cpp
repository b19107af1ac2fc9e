// A customer's payment is sent once an upload has carried the customer's own change and every
// sale of that customer; what keeps it back is looked at when the payments are chosen, not when a
// sent one is marked.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/qstring_printer.h"
#include "pushes_fixture.h"

namespace pos::cloud {
namespace {

using PaymentOrder = test::PushesTest;

QStringList sent_amounts(const test::CloudStandIn& service) {
  QStringList out;
  for (const auto& r : service.requests_to("POST", "/stores/s1/customer-payments"))
    out << r.json()["customer_name"].toString() + " " + r.json()["amount"].toVariant().toString();
  return out;
}

TEST_F(PaymentOrder, APaymentWaitsForTheUploadOfItsCustomersSales) {
  exec("INSERT INTO customers (id, name) VALUES (11, 'Samir'), (12, 'Nadia'), (13, 'Omar')");
  // Samir's sale waits for its upload, Nadia's went, Omar has none; a walk-in sale is no one's.
  exec(
      "INSERT INTO sales_transactions (customer_name, total_amount, is_synced) VALUES ('Samir', "
      "20, 0), ('Nadia', 30, 1), ('نقدي عميل', 5, 0)");
  exec(
      "INSERT INTO customer_payments (customer_id, amount, is_synced) VALUES (11, 15, 0), (12, "
      "10, 0), (13, 4, NULL)");
  run(PushKind::CustomerPayments);
  EXPECT_EQ(sent_amounts(service), (QStringList{"Nadia 10", "Omar 4"}));
  EXPECT_EQ(synced("customer_payments", 1).toInt(), 0);

  exec("UPDATE sales_transactions SET is_synced = 1 WHERE customer_name = 'Samir'");
  run(PushKind::CustomerPayments);
  EXPECT_EQ(sent_amounts(service), (QStringList{"Nadia 10", "Omar 4", "Samir 15"}));
  EXPECT_EQ(synced("customer_payments", 1).toInt(), 1);
}

// The service knows a customer added or renamed here by that name only once an upload has
// carried it: a payment of it waits for that upload, as for the customer's sales.
TEST_F(PaymentOrder, APaymentWaitsForTheUploadOfItsCustomersOwnChange) {
  exec("INSERT INTO customers (id, name, is_synced) VALUES (11, 'Samir R', 0), (12, 'Nadia', 1)");
  exec(
      "INSERT INTO customer_payments (customer_id, amount, is_synced) VALUES (11, 15, 0), (12, "
      "10, 0)");
  run(PushKind::CustomerPayments);
  EXPECT_EQ(sent_amounts(service), (QStringList{"Nadia 10"}));

  exec("UPDATE customers SET is_synced = 1 WHERE id = 11");
  run(PushKind::CustomerPayments);
  EXPECT_EQ(sent_amounts(service), (QStringList{"Nadia 10", "Samir R 15"}));
}

TEST_F(PaymentOrder, ASaleMadeWhileAPaymentIsAnsweredLeavesItMarkedSent) {
  exec("INSERT INTO customers (id, name) VALUES (11, 'Samir')");
  exec("INSERT INTO customer_payments (customer_id, amount, is_synced) VALUES (11, 15, 0)");
  test::CloudReply slow;
  slow.delay = std::chrono::milliseconds(400);
  service.on("POST", "/stores/s1/customer-payments", slow);
  std::thread push([this] { run(PushKind::CustomerPayments); });
  ASSERT_TRUE(service.wait_for_requests(1));
  exec(
      "INSERT INTO sales_transactions (customer_name, total_amount, is_synced) VALUES ('Samir', "
      "20, 0)");
  push.join();
  EXPECT_EQ(synced("customer_payments", 1).toInt(), 1);
  EXPECT_EQ(log_lines(), QStringList());
  run(PushKind::CustomerPayments);
  EXPECT_EQ(service.count("POST", "/stores/s1/customer-payments"), 1);
}

}  // namespace
}  // namespace pos::cloud
