// The service out of reach for hours (connections refused, then answers that never come in
// time) while the shop goes on selling, paying, buying and deleting: nothing is lost or sent
// twice, each cycle says once that the service cannot be reached, and the first cycle after it
// answers again sends each record once.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include "core/qstring_printer.h"
#include "support/test_clock.h"
#include "support/widget_test_util.h"
#include "sync_fixture.h"

namespace pos::cloud {
namespace {

class SyncOutageTest : public test::SyncFixture {
 protected:
  // One hour of the shop's work: a sale of a product, a customer's payment, a purchase and a
  // product deleted.
  void an_hour_of_work(int hour) {
    clock.advance(3600);
    const QString n = QString::number(hour);
    exec("INSERT INTO products (barcode, name, stock, is_synced) VALUES (?, 'p', 10, 0)",
         {"P" + n});
    exec(
        "INSERT INTO sales_transactions (customer_name, total_amount, date, is_synced) VALUES "
        "('Ali', 5.0, ?, 0)",
        {"2026-01-01 " + n + ":00:00"});
    exec("UPDATE products SET stock = stock - 1, is_synced = 0 WHERE barcode = ?", {"P" + n});
    exec(
        "INSERT INTO customer_payments (customer_id, amount, date, is_synced) VALUES (10, ?, ?, 0)",
        {hour + 1.0, "2026-01-01 " + n + ":05:00"});
    exec(
        "INSERT INTO purchase_receipts (supplier_name, items_json, date, is_synced) VALUES "
        "('Karim', '[{\"name\": \"x\", \"qty\": 1, \"cost\": 2}]', ?, 0)",
        {"2026-01-01 " + n + ":10:00"});
    exec("INSERT INTO activity_log (user_name, action_type, is_synced) VALUES ('a', 'sale', 0)");
    if (hour > 0) {
      const QString gone = "P" + QString::number(hour - 1);
      exec("DELETE FROM products WHERE barcode = ?", {gone});
      exec("INSERT INTO deleted_records (table_name, remote_id) VALUES ('products', ?)", {gone});
    }
  }

  test::TestClock clock{QDateTime(QDate(2026, 1, 1), QTime(0, 0))};
};

TEST_F(SyncOutageTest, NothingIsLostOrSentTwiceAndEachCycleSaysItOnce) {
  exec("INSERT INTO customers (id, name, is_synced) VALUES (10, 'Ali', 1)");
  const int port = cloud.port();
  m->set_request_timeout_cap(0.3);
  cloud.stop();  // refused from now on
  int cycles = 0;
  for (int hour = 0; hour < 3; ++hour, ++cycles) {
    an_hour_of_work(hour);
    EXPECT_TRUE(cycle().unreachable);
  }
  {
    // It listens again, but every answer comes too late.
    test::CloudStandIn slow(port);
    slow.on_unrouted([](const test::RecordedRequest&) {
      return test::CloudReply{200, "{}", "application/json", std::chrono::seconds(3)};
    });
    for (int hour = 3; hour < 5; ++hour, ++cycles) {
      an_hour_of_work(hour);
      EXPECT_TRUE(cycle().unreachable);
    }
  }
  m->wait_for_log();
  EXPECT_EQ(logged().count(_("log_service_unreachable")), cycles);
  for (const QString& line : logged()) {
    EXPECT_FALSE(line.contains(_("log_conn_retry", {1, 3}))) << "a line per request";
  }
  EXPECT_EQ(value("SELECT COUNT(*) FROM products WHERE is_synced = 1").toInt(), 0);

  test::CloudStandIn back(port);
  ASSERT_FALSE(cycle().unreachable);
  ASSERT_TRUE(m->wait_for_log());
  // Each record once: the bulk upload carries every pending row, the pushes each row once.
  const auto uploads = back.requests_to("POST", "/stores/sync");
  ASSERT_EQ(uploads.size(), 1u);
  const QJsonObject body = uploads[0].json().object();
  EXPECT_EQ(body["products"].toArray().size(), 1);  // P4: the others were deleted
  EXPECT_EQ(body["sales_transactions"].toArray().size(), 5);
  EXPECT_EQ(body["deleted_records"].toArray().size(), 4);
  QSet<QString> keys;
  for (const auto& r : back.requests_to("POST", "/stores/s1/customer-payments"))
    keys.insert(r.header("Idempotency-Key").value_or(""));
  EXPECT_EQ(keys.size(), 5);
  EXPECT_EQ(back.count("POST", "/stores/s1/customer-payments"), 5);
  EXPECT_EQ(back.count("POST", "/stores/s1/purchase-receipt"), 5);
  // And all of it is marked.
  for (const char* table : {"sales_transactions", "customer_payments", "purchase_receipts",
                            "products", "activity_log"}) {
    EXPECT_EQ(
        value(
            QString("SELECT COUNT(*) FROM %1 WHERE is_synced = 0 OR is_synced IS NULL").arg(table))
            .toInt(),
        0)
        << table;
  }
  EXPECT_EQ(value("SELECT COUNT(*) FROM deleted_records").toInt(), 0);
}

}  // namespace
}  // namespace pos::cloud
