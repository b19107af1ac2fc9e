// A customer's payment is sent once an upload has carried the customer's own change and every
// sale of that customer; what keeps it back is looked at when the payments are chosen, not when a
// sent one is marked.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/format.h"
#include "core/log_text.h"
#include "core/qstring_printer.h"
#include "pushes_fixture.h"
#include "support/language_guard.h"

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
              c.refused ? QString::number(c.status) + ": no" : QString());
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

// A refusal is told by its status and what the service said in it, in the interface language:
// the answer's message where it gives one as a text, else the start of what came. The line says
// what holds here: a payment left out of her debt, or, her row deleted here, of any debt.
TEST_F(PaymentOrder, ARefusalIsToldByItsStatusAndTheMessageOfTheAnswer) {
  const QString long_page = QString(300, 'x');
  const struct {
    int status;
    QByteArray body;
    QString told;
  } answers[] = {
      {422, R"({"error": "payment refused"})", "422: payment refused"},
      {422, R"({"message": "customer  unknown", "code": 7})", "422: customer unknown"},
      {400, R"({"detail": "amount below zero"})", "400: amount below zero"},
      {409, R"({"error": {"code": 7}, "detail": "already paid"})", "409: already paid"},
      {422, R"({"error": "", "message": "no such sale"})", "422: no such sale"},
      {422, R"({"code": 7})", R"(422: {"code": 7})"},
      {400, "<html><body>Bad\nrequest</body></html>", "400: <html><body>Bad request</body></html>"},
      {422, long_page.toUtf8(), "422: " + QString(199, 'x') + QChar(0x2026)},
      {422, "", "422"},
  };
  for (const char* language : {"ar", "en", "fr"}) {
    const test::LanguageGuard guard(language);
    for (const bool deleted : {false, true}) {
      for (const auto& answer : answers) {
        SCOPED_TRACE(testing::Message()
                     << language << " " << deleted << " " << answer.body.constData());
        exec("DELETE FROM customers WHERE id = 11");
        exec("DELETE FROM customer_payments");
        exec("DELETE FROM deleted_records");
        exec("INSERT INTO customers (id, name, debt, remote_id) VALUES (11, 'Samir', 25, 'c11')");
        exec(
            "INSERT INTO customer_payments (id, customer_id, amount, is_synced) VALUES (1, 11, 15, "
            "0)");
        if (deleted) {
          exec(
              "INSERT INTO deleted_records (table_name, remote_id, name, local_id, debt_seen, "
              "service_name) VALUES ('customers', 'c11', 'Samir', 11, 25, 'Samir')");
          exec("DELETE FROM customers WHERE id = 11");
        }
        service.on("POST", "/stores/s1/customer-payments",
                   {answer.status, answer.body, "text/plain"});
        const qsizetype before = log_lines().size();
        run(PushKind::CustomerPayments);
        const QStringList lines = log_lines().mid(before);
        const LogText told = log_text(
            deleted ? "log_customer_payment_refused_deleted" : "log_customer_payment_refused",
            {"Samir", format_amount(15.0), answer.told});
        EXPECT_FALSE(told.render().contains("log_customer_payment_refused"));
        EXPECT_EQ(lines, QStringList{told.render()});
        EXPECT_EQ(value("SELECT service_refusal FROM customer_payments").toString(), answer.told);
      }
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
