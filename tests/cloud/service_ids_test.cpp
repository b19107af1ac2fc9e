// An id the service gives is a short printable token in every pull and push answer that stores
// one. A record carrying any other is skipped and counted, nothing of it is stored, and its list
// takes nothing here as gone elsewhere; a push's answer carrying one leaves its row sent without an
// id, as an answer naming none does.
#include <gtest/gtest.h>

#include "cloud/pulls/pulls.h"
#include "core/bidi_fence.h"
#include "core/qstring_printer.h"
#include "core/translator.h"
#include "pulls_fixture.h"
#include "pushes_fixture.h"

namespace pos {
namespace {

using test::PullTest;

// Values a service id never takes, as JSON.
QStringList odd_ids() {
  return {R"(" ")", R"("../../etc")", R"("\u202e")", R"("1e+308")",
          "1e308",  "true",           R"("a:b")",    "\"" + QString(2 * 1024 * 1024, 'a') + "\""};
}

struct PullKind {
  const char* what;
  void (*pull)(const cloud::RequestContext&);
  const char* path;
  const char* name;  // the pull's name in the line on skipped records
  // The answer, "%1" for the odd id: its record named "Odd", and a good one beside it.
  const char* body;
  const char* odd_rows;   // counts the rows the odd record would leave
  const char* good_rows;  // counts the rows the good record leaves: 1
  // A row here the list does not name, which a list holding the odd record must not take as
  // gone elsewhere, and the count of it still there: 1. None for a pull that removes nothing.
  const char* row_here = nullptr;
  const char* still_here = nullptr;
};

TEST_F(PullTest, ARecordWithAnOddIdIsSkippedAndCountedAndStoresNothing) {
  const PullKind kinds[] = {
      {"sales", cloud::pulls::pull_sales_and_payments_from_cloud, "/customers/history/all",
       "sales_transactions",
       R"({"success": true, "sales": [
           {"id": %1, "customer_name": "Odd", "total_amount": 5, "paid_amount": 5,
            "remaining_debt": 0, "date": "d1"},
           {"id": "r2", "customer_name": "a", "total_amount": 2, "paid_amount": 2,
            "remaining_debt": 0, "date": "d2"}]})",
       "SELECT COUNT(*) FROM sales_transactions WHERE customer_name = 'Odd'",
       "SELECT COUNT(*) FROM sales_transactions WHERE remote_id = 'r2'",
       "INSERT INTO sales_transactions (customer_name, total_amount, paid_amount, date, "
       "remote_id, is_synced) VALUES ('a', 9, 9, 'd9', 'r9', 1)",
       "SELECT COUNT(*) FROM sales_transactions WHERE remote_id = 'r9'"},
      {"supplier ledger", cloud::pulls::pull_supplier_transactions_from_cloud,
       "/suppliers/history/all", "supplier_transactions",
       R"({"success": true, "transactions": [
           {"id": %1, "type": "purchase", "supplier_name": "Odd", "amount": 1, "date": "d1"},
           {"id": "t2", "type": "purchase", "supplier_name": "S", "amount": 2, "date": "d2"}]})",
       "SELECT COUNT(*) FROM supplier_transactions WHERE supplier_name = 'Odd'",
       "SELECT COUNT(*) FROM supplier_transactions WHERE remote_id = 't2'",
       "INSERT INTO supplier_transactions (supplier_name, type, amount, date, remote_id, "
       "is_synced) VALUES ('S', 'purchase', 9, 'd9', 't9', 1)",
       "SELECT COUNT(*) FROM supplier_transactions WHERE remote_id = 't9'"},
      {"expenses", cloud::pulls::pull_expenses_from_cloud, "/expenses", "expenses",
       R"({"success": true, "expenses": [
           {"uuid": %1, "title": "Odd", "amount": 1, "date": "d1"},
           {"uuid": "3f2b8c1e-9a4d-4c6e-8f10-2b3c4d5e6f70", "title": "Rent", "amount": 2,
            "date": "d2"}]})",
       "SELECT COUNT(*) FROM expenses WHERE title = 'Odd'",
       "SELECT COUNT(*) FROM expenses WHERE uuid = '3f2b8c1e-9a4d-4c6e-8f10-2b3c4d5e6f70'"},
      {"production orders", cloud::pulls::pull_production_orders_from_cloud, "/production-orders",
       "production_orders",
       R"({"success": true, "production_orders": [
           {"id": %1, "finished_barcode": "F1", "finished_name": "Odd", "produced_qty": 1},
           {"id": 8, "finished_barcode": "F2", "finished_name": "Bread", "produced_qty": 2}]})",
       "SELECT COUNT(*) FROM production_orders WHERE finished_name = 'Odd'",
       "SELECT COUNT(*) FROM production_orders WHERE remote_id = '8'"},
      {"wage employees", cloud::pulls::pull_wage_employees_from_cloud, "/wage-employees",
       "wage_employees",
       R"({"success": true, "employees": [
           {"remote_id": %1, "id": "w7", "name": "Odd", "balance": 0},
           {"id": "w2", "name": "Amina", "balance": 0}]})",
       "SELECT COUNT(*) FROM wage_employees WHERE name = 'Odd' OR remote_id = 'w7'",
       "SELECT COUNT(*) FROM wage_employees WHERE remote_id = 'w2'",
       "INSERT INTO wage_employees (name, remote_id, is_active, is_synced) VALUES ('Karim', "
       "'w9', 1, 1)",
       "SELECT COUNT(*) FROM wage_employees WHERE remote_id = 'w9' AND is_active = 1"},
  };
  for (const PullKind& k : kinds) {
    SCOPED_TRACE(k.what);
    if (k.row_here) exec(k.row_here);
    for (const QString& odd : odd_ids()) {
      SCOPED_TRACE(odd.left(20).toStdString());
      answer(k.path, QString::fromUtf8(k.body).arg(odd).toUtf8());
      forget_lines();
      k.pull(ctx());
      EXPECT_EQ(value(k.odd_rows).toInt(), 0);
      EXPECT_EQ(value(k.good_rows).toInt(), 1);
      if (k.still_here) {
        EXPECT_EQ(value(k.still_here).toInt(), 1);
      }
      const QStringList lines = log_lines();
      EXPECT_EQ(lines.count(_("log_pull_records_skipped", {fenced(k.name), 1})), 1)
          << qPrintable(lines.join('\n'));
    }
  }
}

// Once the list holds no odd record, a row it does not name goes as gone elsewhere again.
TEST_F(PullTest, AListWithoutOddIdsRemovesWhatItNoLongerNames) {
  exec(
      "INSERT INTO supplier_transactions (supplier_name, type, amount, date, remote_id, "
      "is_synced) VALUES ('S', 'purchase', 9, 'd9', 't9', 1)");
  exec(
      "INSERT INTO wage_employees (name, remote_id, is_active, is_synced) VALUES ('Karim', 'w9', "
      "1, 1)");
  answer("/suppliers/history/all", R"({"success": true, "transactions": [
      {"id": "t2", "type": "purchase", "supplier_name": "S", "amount": 2, "date": "d2"}]})");
  answer("/wage-employees", R"({"success": true, "employees": [{"id": "w2", "name": "Amina"}]})");
  cloud::pulls::pull_supplier_transactions_from_cloud(ctx());
  cloud::pulls::pull_wage_employees_from_cloud(ctx());
  EXPECT_EQ(value("SELECT COUNT(*) FROM supplier_transactions WHERE remote_id = 't9'").toInt(), 0);
  EXPECT_EQ(value("SELECT is_active FROM wage_employees WHERE remote_id = 'w9'").toInt(), 0);
}

using PushIdsTest = test::PushesTest;

// The service took the record but answered with an id it never gives: sent again, it would give
// the same answer, so the row is sent and holds no id.
TEST_F(PushIdsTest, AnOddIdInAPushAnswerIsNotStored) {
  struct Kind {
    const char* what;
    cloud::PushKind kind;
    const char* table;
    const char* insert;
    const char* path;
    const char* member;
  };
  const Kind kinds[] = {
      {"receipt", cloud::PushKind::PurchaseReceipts, "purchase_receipts",
       "INSERT INTO purchase_receipts (supplier_name, items_json) VALUES ('K', '[{\"qty\": 1}]')",
       "/stores/s1/purchase-receipt", "receipt_id"},
      {"wage employee", cloud::PushKind::WageEmployees, "wage_employees",
       "INSERT INTO wage_employees (name) VALUES ('Ali')", "/stores/s1/wage-employees", "id"},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.what);
    for (const QString& odd : odd_ids()) {
      SCOPED_TRACE(odd.left(20).toStdString());
      const qint64 id = insert(k.insert);
      service.on("POST", k.path, {201, QString(R"({"%1": %2})").arg(k.member, odd).toUtf8()});
      run(k.kind);
      EXPECT_EQ(synced(k.table, id).toInt(), 1);
      EXPECT_TRUE(
          value(QString("SELECT remote_id FROM %1 WHERE id = ?").arg(k.table), {id}).isNull());
    }
  }
}

}  // namespace
}  // namespace pos
