// The customers pull and odd answers of the service: an id named twice, an item that would name
// one customer as another, a built-in or walk-in name; none is applied.
#include <gtest/gtest.h>

#include "cloud/pulls/pulls.h"
#include "cloud/sync_payload.h"
#include "core/bidi_fence.h"
#include "core/customer_names.h"
#include "pulls_fixture.h"
#include "support/db_rows.h"

namespace pos::test {
namespace {

class CustomerPullAnswers : public SalesPullTest {
 protected:
  static QStringList held() {
    auto conn = connect_db();
    return row_texts(conn,
                     "SELECT name, COALESCE(remote_id, ''), phone, debt FROM customers WHERE id > "
                     "10");
  }
};

// An id the list names twice: neither of its items is taken, so the customer it names stays as
// it was, and one sync-log line says so; no second row ever takes the id, and no row an item
// would name is renamed or removed.
TEST_F(CustomerPullAnswers, AnIdNamedTwiceLeavesItsCustomerAsItWas) {
  struct Case {
    const char* items;
    QStringList want;
    QString line;
  };
  const Case cases[] = {
      {R"({"id": 3, "name": "Nadia", "debt": 5}, {"id": 3, "name": "Walid", "debt": 7},
          {"id": 1, "name": "Samir", "debt": 4})",
       {"Nadia|3|01|1", "Samir|1|03|4", "Walid||02|0"},
       _("log_customer_id_twice", {fenced("Nadia"), fenced("Walid")})},
      // The first would also rename Nadia onto the name Walid keeps.
      {R"({"id": 3, "name": "Walid", "debt": 7}, {"id": 3, "name": "Nadia", "debt": 5},
          {"id": 1, "name": "Samir", "debt": 4})",
       {"Nadia|3|01|1", "Samir|1|03|4", "Walid||02|0"},
       _("log_customer_id_twice", {fenced("Walid"), fenced("Nadia")})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    exec("DELETE FROM customers WHERE id > 10");
    exec(
        "INSERT INTO customers (id, name, phone, debt, remote_id, is_synced) VALUES "
        "(11, 'Nadia', '01', 1, '3', 1), (12, 'Walid', '02', 0, NULL, 1), "
        "(13, 'Samir', '03', 2, '1', 1)");
    list_customers(c.items);
    forget_lines();
    cloud::pulls::sync_customer_debts_from_cloud(ctx());
    EXPECT_EQ(held(), c.want);
    EXPECT_EQ(log_lines().count(c.line), 1);
    // A later edit of Walid goes up as a customer of its own.
    EXPECT_EQ(value("SELECT COUNT(*) FROM customers WHERE remote_id = '3'").toInt(), 1);
  }
}

// An item with Samir's id under Karim's name ahead of Samir's own gives Samir nothing of it.
TEST_F(CustomerPullAnswers, AnItemNamingOneCustomerAsAnotherIsRefused) {
  exec(
      "INSERT INTO customers (id, name, phone, debt, remote_id, is_synced) VALUES "
      "(11, 'Samir', '0550', 40, 'c1', 1), (12, 'Karim', '0661', 10, 'c2', 1)");
  list_customers(R"({"id": "c1", "name": "Karim", "phone": "0661", "debt": 999},
          {"id": "c1", "name": "Samir", "phone": "0550", "debt": 40},
          {"id": "c2", "name": "Karim", "phone": "0661", "debt": 10})");
  cloud::pulls::sync_customer_debts_from_cloud(ctx());
  EXPECT_EQ(held(), (QStringList{"Karim|c2|0661|10", "Samir|c1|0550|40"}));
}

// No pull renames a customer onto a built-in or walk-in name, or a built-in one away from its
// name, before the upload or after it.
TEST_F(CustomerPullAnswers, NoPullRenamesToOrFromABuiltInOrWalkInName) {
  const QString cash = QString::fromUtf8(kCashCustomer);
  const QString online = QString::fromUtf8(kOnlineStoreCustomer);
  const QString walk_in = QString::fromUtf8(kWalkInCustomer);
  exec("UPDATE customers SET remote_id = 'c0', is_synced = 1 WHERE name = ?", {cash});
  exec(
      "INSERT INTO customers (id, name, debt, remote_id, is_synced) VALUES "
      "(11, 'Samir', 40, 'c1', 1), (12, 'Karim', 10, 'c2', 1)");
  exec(
      "INSERT INTO sales_transactions (customer_name, total_amount, is_synced) VALUES "
      "('Samir', 40, 0)");
  list_customers(QString(R"({"id": "c0", "name": "Cash R", "debt": 0},
                  {"id": "c1", "name": "%1", "debt": 40},
                  {"id": "c2", "name": "%2", "debt": 10})")
                     .arg(walk_in, online));
  const auto names = [] {
    auto conn = connect_db();
    return row_texts(conn, "SELECT name FROM customers WHERE remote_id <> ''");
  };
  cloud::pulls::CustomersAnswer kept;
  cloud::pulls::take_customer_renames(ctx(), kept);
  EXPECT_EQ(names(), (QStringList{"Karim", "Samir", cash}));
  exec("UPDATE sales_transactions SET is_synced = 1");
  cloud::pulls::sync_customer_debts_from_cloud(ctx());
  EXPECT_EQ(names(), (QStringList{"Karim", "Samir", cash}));
}

// A linked sale the sales list names under the cash customer, the online store's or the walk-in
// name stays with its customer, whose statement keeps it.
TEST_F(CustomerPullAnswers, NoSaleFollowsOntoABuiltInOrWalkInName) {
  exec("INSERT INTO customers (id, name, debt, is_synced) VALUES (11, 'Samir', 30, 1)");
  const QString names[] = {QString::fromUtf8(kCashCustomer),
                           QString::fromUtf8(kOnlineStoreCustomer),
                           QString::fromUtf8(kWalkInCustomer)};
  QStringList items;
  for (int i = 0; i < 3; ++i) {
    sale("Samir", 10, 0, "2026-01-01 10:00:00", QString("s%1").arg(i));
    items << QString(R"({"id": "s%1", "customer_name": "%2", "total_amount": 10,
                        "paid_amount": 0, "date": "2026-01-01 10:00:00"})")
                 .arg(i)
                 .arg(names[i]);
  }
  answer("/customers/history/all",
         (R"({"success": true, "sales": [)" + items.join(", ") + "]}").toUtf8());
  cloud::pulls::pull_sales_and_payments_from_cloud(ctx());
  EXPECT_EQ(value("SELECT group_concat(customer_name) FROM sales_transactions").toString(),
            "Samir,Samir,Samir");
}

// The upload's answer names the service's id of each customer it took: stored at once, and a
// row the service took as the customer another row here stands for becomes that row, its
// payments, debt and sales under the name it now holds. An id for a row the upload did not
// carry, or one that would merge a built-in customer, changes nothing.
TEST_F(CustomerPullAnswers, TheUploadsAnswerLinksEachCustomerAndMakesTwoRowsOne) {
  const QString cash = QString::fromUtf8(kCashCustomer);
  exec(
      "INSERT INTO customers (id, name, debt, remote_id, is_synced) VALUES "
      "(11, 'Samir', 400, 'c1', 1), (12, 'Zed', 130, NULL, 0), (13, 'Lina', 0, NULL, 0), "
      "(14, 'Omar', 0, NULL, 1), (15, 'Walid', 0, 'c5', 1)");
  exec("UPDATE customers SET is_synced = 0 WHERE name = ?", {cash});
  exec(
      "INSERT INTO sales_transactions (customer_name, total_amount, remaining_debt, is_synced, "
      "service_key) VALUES ('Samir', 400, 400, 1, 'd:sales_transactions:1'), ('Zed', 150, 150, "
      "0, 'd:sales_transactions:2')");
  exec("INSERT INTO customer_payments (customer_id, amount, is_synced) VALUES (12, 20, 0)");
  cloud::SyncPayload payload;
  {
    auto conn = connect_db();
    payload = cloud::build_sync_payload(conn);
  }
  const qint64 cash_id = value("SELECT id FROM customers WHERE name = ?", {cash}).toLongLong();
  const QByteArray answer = QString(R"({"success": true, "customers": [
      {"id": 12, "remote_id": "c1"}, {"id": 13, "remote_id": "c3"},
      {"id": 14, "remote_id": "c4"}, {"id": %1, "remote_id": "c5"}]})")
                                .arg(cash_id)
                                .toUtf8();
  {
    auto conn = connect_db();
    cloud::pulls::take_uploaded_customer_ids(
        conn, cloud::pulls::read_upload_answer(*cloud::pulls::read_answer(answer)), payload);
  }
  EXPECT_EQ(held(),
            (QStringList{"Lina|c3|NULL|0", "Omar||NULL|0", "Walid|c5|NULL|0", "Zed|c1|NULL|530"}));
  EXPECT_EQ(value("SELECT id FROM customers WHERE name = 'Zed'").toInt(), 11);
  EXPECT_EQ(value("SELECT group_concat(customer_name) FROM sales_transactions").toString(),
            "Zed,Zed");
  EXPECT_EQ(value("SELECT customer_id FROM customer_payments").toInt(), 11);
  EXPECT_EQ(value("SELECT COALESCE(remote_id, '') FROM customers WHERE name = ?", {cash}), "");
}

}  // namespace
}  // namespace pos::test
