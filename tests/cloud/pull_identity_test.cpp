// Two computers of one shop make look-alike records in the same second. A pulled record is
// linked to a local row by identity first; a match by its values links only a row that no id
// can, and each local row stands for one record of an answer. Two equal records are two.
#include <gtest/gtest.h>

#include "cloud/pulls/pulls.h"
#include "core/qstring_printer.h"
#include "core/translator.h"
#include "pulls_fixture.h"

namespace pos {
namespace {

using test::PullTest;
using test::SalesPullTest;

QStringList sale_rows(const QString& where) {
  QStringList out;
  for (const db::Row& r : connect_db().execute(
           "SELECT id, remote_id FROM sales_transactions WHERE " + where + " ORDER BY id"))
    out << r.text(0) + ":" + (r.is_null(1) ? QString("NULL") : r.text(1));
  return out;
}

TEST_F(SalesPullTest, OwnSalesAreLinkedByTheirIdsBeforeAnyLookAlike) {
  // Ours and uploaded; the other computer's twin comes first in the answer.
  const qint64 mine = sale("Samir", 10, 10, "t1", {}, 1, "Tea#2#5#10#T1");
  // Not uploaded yet: never the other computer's sale.
  const qint64 waiting = sale("Samir", 20, 20, "t1", {}, 0);
  // Uploaded, but the answer does not name it by "st_": its look-alike may be it.
  const qint64 unnamed = sale("Samir", 30, 30, "t1");
  // Pulled earlier from a record without an id; the answer holds two such records now.
  const qint64 pulled = sale("Samir", 40, 40, "t1");
  answer("/customers/history/all", QString(R"({"success": true, "sales": [
      {"id": "s5", "customer_name": "Samir", "total_amount": 10, "date": "t1",
       "items_detail": [{"name": "Cola", "quantity": 5, "price": 2, "total": 10}]},
      {"id": "st_%1", "customer_name": "Samir", "total_amount": 10, "date": "t1"},
      {"id": "s6", "customer_name": "Samir", "total_amount": 20, "date": "t1"},
      {"id": "s7", "customer_name": "Samir", "total_amount": 30, "date": "t1"},
      {"customer_name": "Samir", "total_amount": 40, "date": "t1"},
      {"customer_name": "Samir", "total_amount": 40, "date": "t1"}]})")
                                       .arg(mine)
                                       .toUtf8());
  for (int run = 0; run < 2; ++run) cloud::pulls::pull_sales_and_payments_from_cloud(ctx());
  EXPECT_EQ(sale_rows("total_amount = 10"),
            (QStringList{QString("%1:st_%1").arg(mine), QString("%1:s5").arg(pulled + 1)}));
  EXPECT_EQ(value("SELECT items_detail FROM sales_transactions WHERE remote_id = 's5'").toString(),
            "Cola#5#2#10#");
  EXPECT_EQ(sale_rows("total_amount = 20"),
            (QStringList{QString("%1:NULL").arg(waiting), QString("%1:s6").arg(pulled + 2)}));
  EXPECT_EQ(sale_rows("total_amount = 30"), QStringList{QString("%1:s7").arg(unnamed)});
  EXPECT_EQ(sale_rows("total_amount = 40"),
            (QStringList{QString("%1:NULL").arg(pulled), QString("%1:NULL").arg(pulled + 3)}));
  EXPECT_TRUE(log_lines().contains(_("log_sales_payments_pulled", {3, 0})));

  // The other computer's sale deleted at the service takes only its copy here.
  exec("INSERT INTO products (barcode, name, stock) VALUES ('T1', 'Tea', 50)");
  answer("/customers/history/all", QString(R"({"success": true, "sales": [
      {"id": "st_%1"}, {"id": "s6"}, {"id": "s7"}]})")
                                       .arg(mine)
                                       .toUtf8());
  cloud::pulls::pull_sales_and_payments_from_cloud(ctx());
  EXPECT_EQ(sale_rows("total_amount = 10"), QStringList{QString("%1:st_%1").arg(mine)});
  EXPECT_EQ(value("SELECT stock FROM products WHERE barcode = 'T1'").toInt(), 50);
}

TEST_F(PullTest, EqualPaymentsAreCountedOneLocalRowEach) {
  exec("INSERT INTO customers (id, name) VALUES (5, 'Samir')");
  exec(
      "INSERT INTO customer_payments (customer_id, amount, note, date, is_synced) VALUES "
      "(5, 30, '', 't1', 1), (5, 50, '', 't1', 0)");
  // Two payments of 30 in one second, one of them ours; one of 50 that may be ours, sent with
  // its answer lost; one for a customer this computer does not hold yet.
  answer("/customers/history/all", R"({"success": true, "payments": [
      {"customer_name": "Samir", "amount": 30, "note": "", "date": "t1"},
      {"customer_name": "Samir", "amount": 30.0, "note": "", "date": "t1"},
      {"customer_name": "Samir", "amount": 50, "note": "", "date": "t1"},
      {"customer_name": "Nadia", "amount": 7, "note": "", "date": "t1"}]})");
  cloud::pulls::pull_sales_and_payments_from_cloud(ctx());
  auto count = [](double amount) {
    return value("SELECT COUNT(*) FROM customer_payments WHERE amount = ?", {amount}).toInt();
  };
  EXPECT_EQ(count(30), 2);
  EXPECT_EQ(count(50), 1);
  QStringList out = log_lines();
  EXPECT_TRUE(out.contains(_("log_sales_payments_pulled", {0, 1})));
  EXPECT_TRUE(out.contains(_("log_payments_wait_for_customer", {1})));

  // Its customer has come with the customers pull: the payment comes with the next cycle, and
  // nothing twice.
  forget_lines();
  exec("INSERT INTO customers (name) VALUES ('Nadia')");
  cloud::pulls::pull_sales_and_payments_from_cloud(ctx());
  EXPECT_EQ(count(30), 2);
  EXPECT_EQ(count(7), 1);
  out = log_lines();
  EXPECT_TRUE(out.contains(_("log_sales_payments_pulled", {0, 1})));
  EXPECT_TRUE(out.filter(_("log_payments_wait_for_customer", {1})).isEmpty());
}

QStringList ledger_rows() {
  QStringList out;
  for (const db::Row& r : connect_db().execute(
           "SELECT type, amount, note, remote_id FROM supplier_transactions ORDER BY id"))
    out << QStringList{r.text(0), r.text(1), r.text(2), r.is_null(3) ? "NULL" : r.text(3)}.join(
        '|');
  return out;
}

TEST_F(PullTest, LedgerTwinsKeepTheirOwnRowsAndOnlyAnIdRemovesOne) {
  exec(
      "INSERT INTO supplier_transactions (supplier_name, type, amount, date, note, items_json, "
      "is_synced) VALUES "
      "('Ali', 'purchase', 100, 't1', 'mine', '[1]', 1), "
      "('Ali', 'سداد دين', 20, 't1', '', NULL, 1), "
      "('Ali', 'purchase', 7, 't0', 'never listed', NULL, 1)");
  // The other computer's purchase comes first, with another note; two payments of one second.
  const QByteArray both = R"({"success": true, "transactions": [
      {"id": "t1", "type": "purchase", "supplier_name": "Ali", "amount": 100, "date": "t1",
       "note": "theirs", "items_json": "[2]"},
      {"id": "t2", "type": "purchase", "supplier_name": "Ali", "amount": 100, "date": "t1",
       "note": "mine", "items_json": "[1]"},
      {"id": "t3", "type": "payment", "supplier_name": "Ali", "amount": 20, "date": "t1",
       "note": ""},
      {"id": "t4", "type": "payment", "supplier_name": "Ali", "amount": 20, "date": "t1",
       "note": ""}]})";
  answer("/suppliers/history/all", both);
  for (int run = 0; run < 2; ++run) cloud::pulls::pull_supplier_transactions_from_cloud(ctx());
  EXPECT_EQ(ledger_rows(),
            (QStringList{"purchase|100|mine|t2", "سداد دين|20||t3", "purchase|7|never listed|NULL",
                         "purchase|100|theirs|t1", "سداد دين|20||t4"}));
  // Deleted at the service: the other computer's purchase, found by its id alone.
  answer("/suppliers/history/all", QByteArray(both).replace(R"("id": "t1")", R"("id": "t9")"));
  cloud::pulls::pull_supplier_transactions_from_cloud(ctx());
  EXPECT_EQ(ledger_rows().size(), 5);
  EXPECT_FALSE(ledger_rows().contains("purchase|100|theirs|t1"));
  EXPECT_TRUE(ledger_rows().contains("purchase|100|mine|t2"));
  EXPECT_TRUE(ledger_rows().contains("purchase|7|never listed|NULL"));
}

TEST_F(PullTest, EqualWageAndActivityEntriesAreCountedOneLocalRowEach) {
  exec("INSERT INTO wage_employees (id, name) VALUES (3, 'Omar')");
  exec(
      "INSERT INTO activity_log (user_name, action_type, details, timestamp, is_synced) VALUES "
      "('Ali', 'بيع', 'فاتورة #5', 't1', 1)");
  answer("/activity_log", R"({"activity": [
      {"user_name": "Ali", "action_type": "بيع", "details": "فاتورة #5", "timestamp": "t1"},
      {"user_name": "Ali", "action_type": "بيع", "details": "فاتورة #5", "timestamp": "t1"}]})");
  exec(
      "INSERT INTO wage_transactions (employee_id, type, amount, date, is_synced) VALUES "
      "(3, 'payment', 150, 't1', 1), (3, 'due', 40, 't1', 0)");
  answer("/wage-employees/history/all", R"({"success": true, "transactions": [
      {"employee_name": "Omar", "type": "payment", "amount": 150, "date": "t1"},
      {"employee_name": "Omar", "type": "payment", "amount": 150, "date": "t1"},
      {"employee_name": "Omar", "type": "payment", "amount": 150, "date": "t1"},
      {"employee_name": "Omar", "type": "due", "amount": 40, "date": "t1"}]})");
  for (int run = 0; run < 2; ++run) {
    cloud::pulls::pull_wage_transactions_from_cloud(ctx());
    cloud::pulls::pull_activity_log_from_cloud(ctx());
  }
  EXPECT_EQ(value("SELECT COUNT(*) FROM activity_log WHERE details = 'فاتورة #5'").toInt(), 2);
  EXPECT_EQ(value("SELECT COUNT(*) FROM wage_transactions WHERE type = 'payment'").toInt(), 3);
  EXPECT_EQ(value("SELECT COUNT(*) FROM wage_transactions WHERE type = 'due'").toInt(), 1);
  EXPECT_EQ(log_lines().filter(_("log_wage_transactions_pulled", {2})).size(), 1);
}

// This computer's own rows come back with their identity and are known by it, never brought
// back as new rows nor taken for a look-alike without one; another computer's row is kept with
// its identity and known by it from then on. A row not yet gone up stands for no entry.
// A row pulled earlier holds the second of two look-alike records in every member the list gives;
// the first, listed before it, differs in one member only. Each takes its own row, never the
// other's: the first comes in as a row of its own, and the row here keeps its record.
TEST_F(PullTest, ARecordHeldWholeHereIsNeverTakenByALookAlikeListedBeforeIt) {
  struct Case {
    const char* name;
    const char* row;  // the row pulled earlier
    const char* path;
    const char* answer;
    void (*pull)(const cloud::RequestContext&);
    const char* held;   // the member that tells them apart, for each row after
    const char* own;    // the row's own record's
    const char* other;  // the look-alike's
  };
  const Case cases[] = {
      {"expenses",
       "INSERT INTO expenses (title, amount, note, date, is_synced) VALUES ('Rent', 40, 'pA', "
       "'t1', 1)",
       "/expenses", R"({"success": true, "expenses": [
           {"title": "Rent", "amount": 40, "note": "pB", "date": "t1"},
           {"title": "Rent", "amount": 40, "note": "pA", "date": "t1"}]})",
       cloud::pulls::pull_expenses_from_cloud, "SELECT note FROM expenses ORDER BY note", "pA",
       "pB"},
      {"activity_log",
       "INSERT INTO activity_log (user_name, action_type, details, timestamp, is_synced) VALUES "
       "('Ali', 'A', 'd', 't1', 1)",
       "/activity_log", R"({"activity": [
           {"user_name": "Ali", "action_type": "B", "details": "d", "timestamp": "t1"},
           {"user_name": "Ali", "action_type": "A", "details": "d", "timestamp": "t1"}]})",
       cloud::pulls::pull_activity_log_from_cloud,
       "SELECT action_type FROM activity_log WHERE timestamp = 't1' ORDER BY action_type", "A",
       "B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec(QString::fromUtf8(c.row));
    answer(c.path, c.answer);
    for (int run = 0; run < 2; ++run) c.pull(ctx());
    auto conn = connect_db();
    QStringList held;
    for (const db::Row& r : conn.execute(QString::fromUtf8(c.held))) held << r.text(0);
    EXPECT_EQ(held, (QStringList{c.own, c.other}));
  }
}

TEST_F(PullTest, ActivityEntriesWithTheirIdentityAreKnownByIt) {
  exec(
      "INSERT INTO activity_log (id, user_name, action_type, details, timestamp, service_key, "
      "is_synced) VALUES (1, 'Ali', 'بيع', 'فاتورة #5', 't1', 'dev-a:activity_log:1', 1), "
      "(2, 'Ali', 'بيع', 'فاتورة #6', 't1', 'dev-a:activity_log:2', 0)");
  answer("/activity_log", R"({"activity": [
      {"user_name": "Ali", "action_type": "بيع", "details": "فاتورة #5", "timestamp": "t1"},
      {"user_name": "Ali", "action_type": "بيع", "details": "فاتورة #5", "timestamp": "t1",
       "service_key": "dev-a:activity_log:1"},
      {"user_name": "Ali", "action_type": "بيع", "details": "فاتورة #6", "timestamp": "t1"},
      {"user_name": "Sara", "action_type": "بيع", "details": "فاتورة #5", "timestamp": "t1",
       "service_key": "dev-b:activity_log:1"},
      {"user_name": "Sara", "action_type": "بيع", "details": "فاتورة #5", "timestamp": "t1",
       "service_key": "dev-b:activity_log:1"}]})");
  for (int run = 0; run < 2; ++run) cloud::pulls::pull_activity_log_from_cloud(ctx());
  QStringList stored;
  for (const db::Row& r : connect_db().execute(
           "SELECT id, user_name, details, service_key, is_synced FROM activity_log ORDER BY id"))
    stored << QStringList{r.text(0), r.text(1), r.text(2), r.text(3), r.text(4)}.join('|');
  EXPECT_EQ(stored, (QStringList{"1|Ali|فاتورة #5|dev-a:activity_log:1|1",
                                 "2|Ali|فاتورة #6|dev-a:activity_log:2|0", "3|Ali|فاتورة #5||1",
                                 "4|Ali|فاتورة #6||1", "5|Sara|فاتورة #5|dev-b:activity_log:1|1"}));
  EXPECT_EQ(log_lines().filter(_("log_activity_pulled", {3})).size(), 1);
}

struct SameTimeCase {
  const char* name;
  const char* server_time;
  int local_synced;
  int server_stock;
  int stock_after;
};

// Two writes in one second carry one time stamp: the service's values then stand when they
// differ and nothing of the product waits to be sent from here.
TEST_F(PullTest, ProductsOfTheSameSecondTakeTheServicesValues) {
  const SameTimeCase cases[] = {
      {"same second, other stock", "2026-03-01 10:00:00", 1, 363, 363},
      {"same second, same values", "2026-03-01 10:00:00", 1, 361, 361},
      {"same second, a sale waits here", "2026-03-01 10:00:00", 0, 363, 361},
      {"older at the service", "2026-03-01 09:59:59", 1, 363, 361},
      {"newer at the service", "2026-03-01 10:00:01", 1, 363, 363},
      // This computer's own upload coming back: no product counts as updated.
      {"newer at the service, same values", "2026-03-01 10:00:01", 1, 361, 361},
  };
  for (const SameTimeCase& c : cases) {
    SCOPED_TRACE(c.name);
    exec("DELETE FROM products");
    exec(
        "INSERT INTO products (barcode, name, price, stock, min_stock, unit, location, "
        "last_updated, is_synced) VALUES ('P1', 'Tea', 8, 361, 0, 'قطعة|1', '', "
        "'2026-03-01 10:00:00', ?)",
        {c.local_synced});
    forget_lines();
    answer("/products", QString(R"([{"barcode": "P1", "name": "Tea", "price": 8, "stock": %1,
                                    "last_updated": "%2"}])")
                            .arg(c.server_stock)
                            .arg(c.server_time)
                            .toUtf8());
    cloud::pulls::pull_products_from_cloud(ctx());
    EXPECT_EQ(value("SELECT stock FROM products").toInt(), c.stock_after);
    const bool written =
        c.local_synced == 1 && c.stock_after == c.server_stock && c.server_stock != 361;
    EXPECT_EQ(log_lines().contains(_("log_pull_success", {0, 1})), written);
  }
}

}  // namespace
}  // namespace pos
