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

// An answer refuses a payment for good when it refuses the record itself: then it is marked so,
// no longer counted in her debt, told, and written in the activity log; a customer the service does not hold refuses it only
// when she is gone here too (her row's upload would make her there first), and an answer for the
// key, a time-out or a busy moment leaves it waiting.
TEST_F(PaymentOrder, OnlyAnAnswerRefusingTheRecordRefusesAPaymentForGood) {
  struct Case {
    const char* name;
    int status;
    bool deleted;  // her row is gone, her deletion waiting for the payment
    bool refused;
  };
  const Case cases[] = {
      {"request in fault", 422, false, true},
      {"conflict", 409, false, true},
      {"no such customer, deleted here", 404, true, true},
      {"no such customer, still here", 404, false, false},
      {"wrong key", 401, false, false},
      {"busy", 429, false, false},
      {"service fault", 500, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec("DELETE FROM customers WHERE id = 11");
    exec("DELETE FROM customer_payments");
    exec("DELETE FROM deleted_records");
    exec("DELETE FROM activity_log");
    exec("INSERT INTO customers (id, name, debt, remote_id) VALUES (11, 'Samir', 25, 'c11')");
    exec(
        "INSERT INTO customer_payments (id, customer_id, amount, is_synced) VALUES (1, 11, 15, 0)");
    if (c.deleted) {
      exec(
          "INSERT INTO deleted_records (table_name, remote_id, name, local_id, debt_seen, "
          "service_name) VALUES ('customers', 'c11', 'Samir', 11, 25, 'Samir')");
      exec("DELETE FROM customers WHERE id = 11");
    }
    service.on("POST", "/stores/s1/customer-payments", {c.status, R"({"detail": "no"})"});
    service.clear_requests();
    run(PushKind::CustomerPayments);
    EXPECT_EQ(synced("customer_payments", 1).toInt(), c.refused ? 1 : 0);
    EXPECT_EQ(value("SELECT service_refusal FROM customer_payments").toString(),
              c.refused ? QString::number(c.status) + R"(: {"detail": "no"})" : QString());
    if (!c.deleted) {
      EXPECT_DOUBLE_EQ(value("SELECT debt FROM customers WHERE id = 11").toDouble(),
                       c.refused ? 40 : 25);
    }
    // Refused, it is sent no more.
    run(PushKind::CustomerPayments);
    EXPECT_EQ(service.count("POST", "/stores/s1/customer-payments"), c.refused ? 1 : 2);
    // The activity log, which holds the payment, holds its refusal once, naming her and the
    // amount as the payment's own row does.
    EXPECT_EQ(value("SELECT COUNT(*) FROM activity_log").toInt(), c.refused ? 1 : 0);
    if (c.refused) {
      EXPECT_EQ(value("SELECT action_type || ' ' || entity_type || ' ' || entity_name || ': ' || "
                      "details FROM activity_log")
                    .toString(),
                QString::fromUtf8("رفض عميل Samir: رفض الخادم دفعة بقيمة 15.0 للعميل Samir"));
    }
  }
}

// A refusal is told once, its line stored with the mark that it was told; one a stop kept from
// being told is told by the next run.
TEST_F(PaymentOrder, ARefusalIsToldOnceAndOneAStopLeftUntoldByTheNextRun) {
  exec("INSERT INTO customers (id, name, debt) VALUES (11, 'Samir', 25)");
  exec("INSERT INTO customer_payments (id, customer_id, amount, is_synced) VALUES (1, 11, 15, 0)");
  service.on("POST", "/stores/s1/customer-payments", {422, R"({"detail": "no"})"});
  run(PushKind::CustomerPayments);
  run(PushKind::CustomerPayments);
  EXPECT_EQ(log_lines().size(), 1);
  EXPECT_EQ(value("SELECT refusal_told FROM customer_payments").toInt(), 1);
  exec("UPDATE customer_payments SET refusal_told = 0");
  run(PushKind::CustomerPayments);
  run(PushKind::CustomerPayments);
  const QStringList lines = log_lines();
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[1], lines[0]);
  EXPECT_EQ(service.count("POST", "/stores/s1/customer-payments"), 1);
}

}  // namespace
}  // namespace pos::cloud
