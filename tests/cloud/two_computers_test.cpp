// Two program folders of one store and one cloud service: what one computer records arrives on
// the other by its pushes and pulls, a lost answer applies nothing twice, and what a computer
// changed after the service took it stays as it is there.
#include <gtest/gtest.h>

#include <QSet>

#include "cloud/activity_upload.h"
#include "cloud/cloud_sync_manager.h"
#include "cloud/pulls/pulls.h"
#include "cloud/pushes.h"
#include "cloud/relays.h"
#include "core/db.h"
#include "core/qstring_printer.h"
#include "customers/logic/customer_records.h"
#include "expenses/logic/expense_store.h"
#include "expenses/logic/wage_store.h"
#include "inventory/logic/purchase_store.h"
#include "suppliers/logic/purchase_corrections.h"
#include "suppliers/logic/supplier_writes.h"
#include "support/fake_cloud_service.h"
#include "support/temp_program_dir.h"

namespace pos {
namespace {

using namespace std::chrono_literals;

constexpr cloud::PushKind kAllKinds[] = {
    cloud::PushKind::Recipes,          cloud::PushKind::PurchaseReceipts,
    cloud::PushKind::SupplierPayments, cloud::PushKind::CustomerPayments,
    cloud::PushKind::Expenses,         cloud::PushKind::WageEmployees,
    cloud::PushKind::WageTransactions};

class TwoComputers : public ::testing::Test {
 protected:
  TwoComputers() {
    manager.set_server_url(service.base_url());
    manager.set_store_id(QString("s1"));
    manager.set_api_key(QString("key-1"));
    manager.set_pause_function([](std::chrono::milliseconds) {});
  }

  // One cycle of a computer: its activity, pushes and deletions go up, then every pull.
  void cycle(const test::TempProgramDir& computer) {
    set_app_base_dir_for_tests(computer.path());
    const cloud::RequestContext context = manager.request_context();
    cloud::sync_activity_log(context);
    for (cloud::PushKind kind : kAllKinds) cloud::run_push(kind, context, {0.3});
    cloud::relay_deletions(context);
    cloud::pulls::run_all_pulls(context);
    // Its sync-log lines belong to this computer's database.
    manager.wait_for_log();
  }

  static db::Connection on(const test::TempProgramDir& computer) {
    set_app_base_dir_for_tests(computer.path());
    return connect_db();
  }
  static inventory::ConnectionFactory factory(const test::TempProgramDir& computer) {
    return [path = computer.path()] {
      set_app_base_dir_for_tests(path);
      return connect_db();
    };
  }
  // The rows of a query, each as its values, as a set: the same records whatever their ids.
  static QSet<QString> rows(const test::TempProgramDir& computer, const QString& sql) {
    QSet<QString> out;
    for (const db::Row& r : on(computer).execute(sql)) {
      QStringList values;
      for (const QVariant& v : r.values()) values << (v.isNull() ? "NULL" : v.toString());
      out.insert(values.join('|'));
    }
    return out;
  }
  static QVariant value(const test::TempProgramDir& computer, const QString& sql) {
    return on(computer).scalar(sql);
  }

  test::TempProgramDir a;
  test::TempProgramDir b;
  test::FakeCloudService service{"s1", "key-1"};
  CloudSyncManager manager;
};

TEST_F(TwoComputers, RecordsMadeOnOneArriveOnTheOtherOnceAndLocalChangesStay) {
  const UserData cashier{1, "ali", "admin", "Ali", {}};
  // A: a purchase, a payment to the supplier, an expense, a wage employee with a due, and a
  // customer payment whose first answer never arrives.
  {
    auto conn = on(a);
    conn.execute(
        "INSERT INTO products (barcode, name, unit, stock, cost, price) VALUES ('T1', 'Tea', "
        "'قطعة|1', 0, 5, 8)");
    conn.execute("INSERT INTO suppliers (name, phone, debt) VALUES ('Ali Tea', '0661', 0)");
    conn.commit();
  }
  const inventory::PurchaseLine tea{
      .barcode = "T1", .name = "Tea", .qty = 10, .cost = 5, .total = 50, .piece_cost = 5};
  const auto purchase =
      inventory::save_purchase(factory(a), {{tea}, "Ali Tea", std::nullopt, "20", cashier});
  ASSERT_TRUE(purchase.saved);
  {
    auto conn = on(a);
    ASSERT_TRUE(suppliers::record_supplier_payment(conn, {"Ali Tea", "10", "cash", cashier}).saved);
  }
  ASSERT_TRUE(expenses::save_expense(factory(a), {"Rent", "300", "", "Ali"}).expense);
  const auto omar = expenses::add_wage_employee(factory(a), {"Omar", "", "", "1000", "", "Ali"});
  ASSERT_EQ(omar.refusal, std::nullopt);
  ASSERT_EQ(expenses::record_wage_transaction(
                factory(a), {omar.id, expenses::WageTransactionType::Due, "400", "", "Omar", "Ali"})
                .refusal,
            std::nullopt);
  {
    auto conn = on(a);
    customers::CustomerForm samir;
    samir.name = "Samir";
    const auto added = customers::add_customer(conn, samir, "Ali");
    ASSERT_TRUE(added.ok());
    ASSERT_TRUE(customers::record_customer_payment(conn, added.id, "30", "", "Ali").ok());
  }
  service.delay_next_answer("POST", "/customer-payments", 600ms);

  cycle(a);
  EXPECT_EQ(value(a, "SELECT is_synced FROM customer_payments").toInt(), 0);
  cycle(a);  // the payment again, with the same key
  EXPECT_EQ(value(a, "SELECT is_synced FROM customer_payments").toInt(), 1);
  EXPECT_EQ(service.count("customer_payments"), 1);

  // B: an expense and a payment to the employee A added.
  cycle(b);
  ASSERT_TRUE(expenses::save_expense(factory(b), {"Water", "20", "", "Badr"}).expense);
  const qint64 omar_on_b =
      value(b, "SELECT id FROM wage_employees WHERE name = 'Omar'").toLongLong();
  ASSERT_GT(omar_on_b, 0);
  ASSERT_EQ(expenses::record_wage_transaction(
                factory(b),
                {omar_on_b, expenses::WageTransactionType::Payment, "150", "", "Omar", "Badr"})
                .refusal,
            std::nullopt);
  cycle(b);
  cycle(a);

  // A changes the supplier payment the service already holds: it stays changed on A alone.
  const qint64 payment_on_a =
      value(a, "SELECT id FROM supplier_transactions WHERE type = 'سداد دين'").toLongLong();
  ASSERT_FALSE(suppliers::edit_ledger_amount(factory(a), {payment_on_a, 10, "12", "Ali"}).refusal);
  cycle(a);
  cycle(b);

  const QString ledger =
      "SELECT supplier_name, type, amount, date FROM supplier_transactions ORDER BY id";
  const QSet<QString> ledger_a = rows(a, ledger), ledger_b = rows(b, ledger);
  EXPECT_EQ(ledger_a.size(), 2);
  EXPECT_EQ(ledger_b.size(), 2);
  EXPECT_EQ(value(a, "SELECT amount FROM supplier_transactions WHERE type = 'سداد دين'").toDouble(),
            12.0);
  EXPECT_EQ(value(b, "SELECT amount FROM supplier_transactions WHERE type = 'سداد دين'").toDouble(),
            10.0);
  EXPECT_EQ(service.count("supplier_transactions"), 2);
  EXPECT_EQ((ledger_a & ledger_b).size(), 1);  // the purchase; the payment differs
  // 50 bought, 20 paid with it, 10 paid after: the service's debt, not A's changed one.
  EXPECT_EQ(rows(b, "SELECT name, debt FROM suppliers"), (QSet<QString>{"Ali Tea|20"}));

  const QString expenses_sql = "SELECT title, amount, uuid, date FROM expenses";
  // Rent, water and the expense of the wage payment made on B.
  EXPECT_EQ(rows(a, expenses_sql).size(), 3);
  EXPECT_EQ(rows(a, expenses_sql), rows(b, expenses_sql));
  const QString wages =
      "SELECT e.name, e.balance, e.remote_id, t.type, t.amount, t.date FROM wage_transactions t "
      "JOIN wage_employees e ON e.id = t.employee_id";
  EXPECT_EQ(rows(a, wages).size(), 2);
  EXPECT_EQ(rows(a, wages), rows(b, wages));
  EXPECT_EQ(value(a, "SELECT balance FROM wage_employees").toDouble(), 250.0);
  const QString activity = "SELECT timestamp, user_name, details FROM activity_log";
  EXPECT_GE(rows(a, activity).size(), 6);
  EXPECT_EQ(rows(a, activity), rows(b, activity));
  EXPECT_EQ(value(a, "SELECT COUNT(*) FROM customer_payments").toInt(), 1);
  EXPECT_EQ(service.count("receipts"), 1);
  EXPECT_EQ(service.count("expenses"), 3);
  EXPECT_EQ(service.count("wage_transactions"), 2);
}

TEST_F(TwoComputers, AWrongKeyIsRefusedAndNothingIsWritten) {
  manager.set_api_key(QString("key-2"));
  {
    auto conn = on(a);
    conn.execute(
        "INSERT INTO expenses (title, amount, uuid, is_synced) VALUES ('Rent', 5, 'u1', 0)");
    conn.commit();
  }
  cycle(a);
  EXPECT_EQ(service.count("expenses"), 0);
  EXPECT_EQ(value(a, "SELECT is_synced FROM expenses").toInt(), 0);
  EXPECT_EQ(service.stand_in().count("POST", "/stores/s1/expenses"), 1);
}

}  // namespace
}  // namespace pos
