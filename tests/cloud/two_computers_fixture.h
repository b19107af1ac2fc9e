#pragma once
// Two program folders of one store and one cloud service, each computer's sync cycle run on
// this thread, and the records a test makes on either.
#include <gtest/gtest.h>

#include <QSet>

#include "cloud/cloud_sync_manager.h"
#include "cloud/sync_cycle.h"
#include "core/customer_names.h"
#include "core/db.h"
#include "core/qstring_printer.h"
#include "customers/logic/customer_history.h"
#include "customers/logic/customer_records.h"
#include "inventory/logic/purchase_store.h"
#include "sales/logic/sale_correction.h"
#include "sales/logic/sale_store.h"
#include "suppliers/logic/supplier_ledger.h"
#include "support/db_rows.h"
#include "support/fake_cloud_service.h"
#include "support/temp_program_dir.h"

namespace pos {

class TwoComputers : public ::testing::Test {
 protected:
  TwoComputers() {
    manager.set_server_url(service.base_url());
    manager.set_store_id(QString("s1"));
    manager.set_api_key(QString("key-1"));
    manager.set_pause_function([](std::chrono::milliseconds) {});
  }

  // One sync cycle of a computer, on this thread, as the sync loop runs it.
  cloud::CycleRun cycle(const test::TempProgramDir& computer) {
    set_app_base_dir_for_tests(computer.path());
    manager.push_state()->tuning.timeout = push_timeout;
    manager.is_syncing = true;
    const cloud::CycleRun run =
        cloud::run_sync(manager.request_context(), {manager.push_state(), suppliers::note_paid});
    manager.is_syncing = false;
    // Its sync-log lines belong to this computer's database.
    manager.wait_for_log();
    return run;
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
    auto conn = on(computer);
    const QStringList texts = test::row_texts(conn, sql);
    return QSet<QString>(texts.begin(), texts.end());
  }
  static QVariant value(const test::TempProgramDir& computer, const QString& sql) {
    return on(computer).scalar(sql);
  }
  static qint64 customer_id(const test::TempProgramDir& computer, const QString& name) {
    return value(computer, QString("SELECT id FROM customers WHERE name = '%1'").arg(name))
        .toLongLong();
  }
  // The id here of the sale of that total.
  static qint64 sale_of(const test::TempProgramDir& computer, double total) {
    return value(computer,
                 QString("SELECT id FROM sales_transactions WHERE total_amount = %1").arg(total))
        .toLongLong();
  }
  // The sale's one line set to `qty` pieces in the correction window, nothing paid.
  static bool correct(const test::TempProgramDir& computer, qint64 sale, const QString& qty) {
    auto conn = on(computer);
    const auto loaded = sales::load_sale_for_edit(conn, sale);
    if (!loaded.sale || loaded.sale->lines.size() != 1) return false;
    const sales::EditableLine& line = loaded.sale->lines.front();
    return !sales::save_sale_correction(
                factory(computer), {*loaded.sale, {{line.id, qty, line.price_text}}, "0", "Ali"})
                .refusal;
  }
  static bool remove_sale(const test::TempProgramDir& computer, qint64 sale) {
    auto conn = on(computer);
    const auto loaded = sales::load_sale_for_edit(conn, sale);
    return loaded.sale && !sales::delete_sale(factory(computer), {*loaded.sale, "Ali"}).refusal;
  }
  // The customer rows, sales, payments and deletions that wait to go up.
  static int waiting(const test::TempProgramDir& computer) {
    return value(computer,
                 "SELECT (SELECT COUNT(*) FROM customers WHERE is_synced = 0 OR is_synced IS "
                 "NULL) + (SELECT COUNT(*) FROM sales_transactions WHERE is_synced = 0 OR "
                 "is_synced IS NULL) + (SELECT COUNT(*) FROM customer_payments WHERE is_synced = "
                 "0 OR is_synced IS NULL) + (SELECT COUNT(*) FROM deleted_records)")
        .toInt();
  }
  static bool pay(const test::TempProgramDir& computer, const QString& name, const char* amount) {
    auto conn = on(computer);
    const qint64 id = customer_id(computer, name);
    return id > 0 && customers::record_customer_payment(conn, id, amount, "", "Ali").ok();
  }
  // A customer's account as its details window and statement show it, as one text: the
  // header's debt, the last running balance, the statement's total and its last row.
  static QString account(const test::TempProgramDir& computer, const QString& name) {
    auto conn = on(computer);
    const auto h = customers::customer_history(conn, customer_id(computer, name));
    if (!h || h->entries.empty()) return "none";
    const printing::CustomerStatement statement = h->statement();
    return QString("%1 %2 %3 %4")
        .arg(h->balance())
        .arg(h->entries.back().balance)
        .arg(statement.total_debt)
        .arg(statement.rows.empty() ? QString() : statement.rows.back().remaining);
  }
  // Samir owes 400 on both computers; B adds a new customer "Zed" and sells him 150 on credit,
  // not sent yet.
  void samir_owes_400_and_b_sells_a_new_zed_150() {
    tea_on_both();
    add(a, "Samir");
    ASSERT_TRUE(sell_tea_on_credit(a, 4, 100));
    rounds(1);
    add(b, "Zed");
    ASSERT_TRUE(sell_tea_on_credit(b, 1.5, 100, "Zed"));
  }
  // Tea ("T1") on the shelf of A at that price, Samir added there with that phone and opening
  // debt, and `qty` of tea sold to him on credit; the form he was added with.
  customers::CustomerForm samir_buys_tea_on_credit(const QString& phone, const QString& opening,
                                                   double tea_price, double qty) {
    customers::CustomerForm samir;
    samir.name = "Samir";
    samir.phone = phone;
    samir.opening_debt_text = opening;
    auto conn = on(a);
    conn.execute(
        "INSERT INTO products (barcode, name, unit, stock, cost, price, is_synced) VALUES "
        "('T1', 'Tea', 'قطعة|1', 100, 5, ?, 0)",
        {tea_price});
    conn.commit();
    EXPECT_TRUE(customers::add_customer(conn, samir, "Ali").ok());
    EXPECT_TRUE(sell_tea_on_credit(a, qty, tea_price));
    return samir;
  }
  // Tea ("T1") at 100 on the shelf of A, the customer added there and `owed` of tea sold to it
  // on credit; then both computers sync.
  void owes_for_tea(const customers::CustomerForm& customer, double owed) {
    {
      auto conn = on(a);
      conn.execute(
          "INSERT INTO products (barcode, name, unit, stock, cost, price, is_synced) VALUES "
          "('T1', 'Tea', 'قطعة|1', 100, 5, 100, 0)");
      conn.commit();
      ASSERT_TRUE(customers::add_customer(conn, customer, "Ali").ok());
    }
    ASSERT_TRUE(sell_tea_on_credit(a, owed / 100, 100, customer.name));
    cycle(a);
    cycle(b);
    ASSERT_GT(customer_id(b, customer.name), 0);
  }
  // Tea ("T1") to Samir, all of it owed.
  static bool sell_tea_on_credit(const test::TempProgramDir& computer, double qty, double price,
                                 const QString& customer = "Samir") {
    sales::SaleRequest credit;
    credit.lines = {sales::cart_line("Tea", qty, price, "T1")};
    credit.customer = customer;
    credit.payment_label = "(دين) أجل";
    credit.credit_payment = true;
    credit.paid_text = "0";
    return sales::save_sale(factory(computer), credit).sale.has_value();
  }

  // Tea ("T1") at 100 on the shelf of A, not sent yet.
  void tea_on_a() {
    auto conn = on(a);
    conn.execute(
        "INSERT INTO products (barcode, name, unit, stock, cost, price, is_synced) VALUES "
        "('T1', 'Tea', 'قطعة|1', 100, 5, 100, 0)");
    conn.commit();
  }
  // Tea ("T1") at 100 on the shelf of A, and on B once it has synced.
  void tea_on_both() {
    tea_on_a();
    cycle(a);
    cycle(b);
  }
  static qint64 add(const test::TempProgramDir& computer, const QString& name) {
    customers::CustomerForm form;
    form.name = name;
    auto conn = on(computer);
    const auto added = customers::add_customer(conn, form, "Ali");
    EXPECT_TRUE(added.ok()) << qPrintable(name);
    return added.id;
  }
  static void rename(const test::TempProgramDir& computer, const QString& from, const QString& to) {
    auto conn = on(computer);
    const auto record = customers::load_customer(conn, customer_id(computer, from));
    ASSERT_TRUE(record) << qPrintable(from);
    customers::CustomerForm form;
    static_cast<customers::CustomerFields&>(form) = *record;
    form.name = to;
    ASSERT_TRUE(customers::update_customer(conn, record->id, form, "Ali").ok());
  }
  // The customers of a computer other than the two built-in ones, "name|debt".
  static QSet<QString> customers_of(const test::TempProgramDir& computer) {
    return rows(computer, QString("SELECT name, debt FROM customers WHERE name NOT IN ('%1', '%2')")
                              .arg(QString::fromUtf8(kCashCustomer),
                                   QString::fromUtf8(kOnlineStoreCustomer)));
  }
  void rounds(int n) {
    for (int i = 0; i < n; ++i) {
      cycle(a);
      cycle(b);
    }
  }
  // The same customers on both computers and at the service, each at its debt, with the same
  // account on both, and nothing waiting.
  void everywhere(const QSet<QString>& expected) {
    for (const auto* computer : {&a, &b}) {
      SCOPED_TRACE(computer == &a ? "A" : "B");
      EXPECT_EQ(customers_of(*computer), expected);
      EXPECT_EQ(waiting(*computer), 0);
    }
    EXPECT_EQ(service.count("customers"), expected.size());
    for (const QString& customer : expected) {
      const QString name = customer.section('|', 0, 0);
      EXPECT_DOUBLE_EQ(service.customer_debt(name), customer.section('|', 1).toDouble())
          << qPrintable(name);
      EXPECT_EQ(account(a, name), account(b, name)) << qPrintable(name);
    }
  }

  test::TempProgramDir a;
  test::TempProgramDir b;
  test::FakeCloudService service{"s1", "key-1"};
  CloudSyncManager manager;
  // How long each push waits for its answer, in seconds.
  double push_timeout = 0.3;
};

// Nothing of a computer waits to go up.
inline QStringList waiting_rows(db::Connection& conn) {
  QStringList out;
  for (const char* table : {"customers", "customer_payments", "sales_transactions"})
    if (conn.scalar(QString("SELECT COUNT(*) FROM %1 WHERE is_synced = 0 OR is_synced IS NULL")
                        .arg(table))
            .toInt() > 0)
      out << table;
  return out;
}

}  // namespace pos
