// Two program folders of one store and one cloud service: what one computer records arrives on
// the other by its pushes and pulls, a lost answer applies nothing twice, and what a computer
// changed after the service took it stays as it is there.
#include <gtest/gtest.h>

#include <QSet>

#include "catalog/logic/product_rows.h"
#include "cloud/cloud_sync_manager.h"
#include "cloud/device_identity.h"
#include "cloud/pushes.h"
#include "cloud/sync_cycle.h"
#include "cloud/sync_payload.h"
#include "core/db.h"
#include "core/qstring_printer.h"
#include "core/translator.h"
#include "customers/logic/customer_history.h"
#include "customers/logic/customer_records.h"
#include "expenses/logic/expense_store.h"
#include "expenses/logic/wage_store.h"
#include "inventory/logic/purchase_store.h"
#include "products_editor/logic/product_store.h"
#include "sales/logic/sale_store.h"
#include "suppliers/logic/purchase_corrections.h"
#include "suppliers/logic/supplier_ledger.h"
#include "suppliers/logic/supplier_writes.h"
#include "support/db_rows.h"
#include "support/fake_cloud_service.h"
#include "support/temp_program_dir.h"
#include "support/test_clock.h"
#include "two_computers_fixture.h"
#include "support/widget_test_util.h"
#include "ui/logic/add_supplier_store.h"

namespace pos {
namespace {

using namespace std::chrono_literals;

TEST_F(TwoComputers, RecordsMadeOnOneArriveOnTheOtherOnceAndLocalChangesStay) {
  const UserData cashier{1, "ali", "admin", "Ali", {}};
  // A: a category and its products, a purchase and a payment to the supplier, a customer with a
  // credit sale and a payment whose first answer never arrives, an expense, a wage employee
  // with a due.
  {
    auto conn = on(a);
    conn.execute("INSERT INTO categories (name) VALUES ('Drinks')");
    conn.execute(
        "INSERT INTO products (barcode, name, unit, stock, cost, price, category_id, is_synced) "
        "VALUES ('T1', 'Tea', 'قطعة|1', 0, 5, 8, 1, 0), ('C1', 'Cola', 'قطعة|1', 20, 1, 2, 1, "
        "0), ('H1', 'Chips', 'قطعة|1', 5, 1, 3, 1, 0)");
    conn.execute("INSERT INTO suppliers (name, phone, debt) VALUES ('Ali Tea', '0661', 0)");
    conn.commit();
  }
  const inventory::PurchaseLine tea{
      .barcode = "T1", .name = "Tea", .qty = 10, .cost = 5, .total = 50, .piece_cost = 5};
  ASSERT_TRUE(
      inventory::save_purchase(factory(a), {{tea}, "Ali Tea", std::nullopt, "20", cashier}).saved);
  {
    auto conn = on(a);
    ASSERT_TRUE(suppliers::record_supplier_payment(conn, {"Ali Tea", "10", "cash", cashier}).saved);
  }
  customers::CustomerForm samir;
  samir.name = "Samir";
  qint64 samir_on_a = 0;
  {
    auto conn = on(a);
    const auto added = customers::add_customer(conn, samir, "Ali");
    ASSERT_TRUE(added.ok());
    samir_on_a = added.id;
  }
  ASSERT_TRUE(sell_tea_on_credit(a, 5, 8));
  // The sale is uploaded before its payment is made: a payment waiting for its customer's sale
  // is sent again in the cycle that uploads it, which would race the answer lost below.
  cycle(a);
  {
    auto conn = on(a);
    ASSERT_TRUE(customers::record_customer_payment(conn, samir_on_a, "30", "", "Ali").ok());
  }
  ASSERT_TRUE(expenses::save_expense(factory(a), {"Rent", "300", "", "Ali"}).expense);
  const auto omar = expenses::add_wage_employee(factory(a), {"Omar", "", "", "1000", "", "Ali"});
  ASSERT_EQ(omar.refusal, std::nullopt);
  ASSERT_EQ(expenses::record_wage_transaction(
                factory(a), {omar.id, expenses::WageTransactionType::Due, "400", "", "Omar", "Ali"})
                .refusal,
            std::nullopt);
  service.delay_next_answer("POST", "/customer-payments", 600ms);

  cycle(a);
  EXPECT_EQ(value(a, "SELECT is_synced FROM customer_payments").toInt(), 0);
  cycle(a);  // the payment again, with the same key
  EXPECT_EQ(value(a, "SELECT is_synced FROM customer_payments").toInt(), 1);
  EXPECT_EQ(service.count("customer_payments"), 1);

  // B: a cash sale of another product, a customer edited, a product deleted, an expense and a
  // payment to the employee A added.
  cycle(b);
  cycle(b);
  sales::SaleRequest cash;
  cash.lines = {sales::cart_line("Cola", 2, 2, "C1")};
  cash.customer = "Samir";
  cash.payment_label = "نقدي";
  cash.paid_text = "4";
  ASSERT_TRUE(sales::save_sale(factory(b), cash).sale);
  {
    auto conn = on(b);
    const qint64 samir_on_b =
        conn.scalar("SELECT id FROM customers WHERE name = 'Samir'").toLongLong();
    ASSERT_GT(samir_on_b, 0);
    samir.phone = "0770";
    ASSERT_TRUE(customers::update_customer(conn, samir_on_b, samir, "Badr").ok());
  }
  set_app_base_dir_for_tests(b.path());
  ASSERT_EQ(products::delete_product("H1", "Chips", nullptr).status,
            products::DeleteStatus::deleted);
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
  cycle(a);

  // The same products (the one B deleted stays gone there), categories, customers and debts,
  // sales (each once), payments, expenses, wage rows and activity on both.
  const auto same = [&](const QString& sql) {
    SCOPED_TRACE(sql.toStdString());
    const QSet<QString> on_a = rows(a, sql);
    EXPECT_FALSE(on_a.isEmpty());
    EXPECT_EQ(on_a, rows(b, sql));
    return on_a;
  };
  EXPECT_EQ(same("SELECT barcode, name, price, stock FROM products WHERE barcode <> 'H1'").size(),
            2);
  EXPECT_EQ(value(b, "SELECT COUNT(*) FROM products WHERE barcode = 'H1'").toInt(), 0);
  same("SELECT name FROM categories");
  EXPECT_TRUE(same("SELECT name, debt FROM customers").contains("Samir|10"));
  EXPECT_EQ(
      same("SELECT customer_name, total_amount, paid_amount, date FROM sales_transactions").size(),
      2);
  for (const auto* computer : {&a, &b})
    EXPECT_EQ(value(*computer, "SELECT COUNT(*) FROM sales_transactions").toInt(), 2);
  same(
      "SELECT c.name, p.amount, p.date FROM customer_payments p JOIN customers c ON c.id = "
      "p.customer_id");
  EXPECT_EQ(value(b, "SELECT COUNT(*) FROM customer_payments").toInt(), 1);
  // Rent, water and the expense of the wage payment made on B.
  EXPECT_EQ(same("SELECT title, amount, uuid, date FROM expenses").size(), 3);
  EXPECT_EQ(same("SELECT e.name, e.balance, e.remote_id, t.type, t.amount, t.date FROM "
                 "wage_transactions t JOIN wage_employees e ON e.id = t.employee_id")
                .size(),
            2);
  EXPECT_EQ(value(a, "SELECT balance FROM wage_employees").toDouble(), 250.0);
  EXPECT_GE(same("SELECT timestamp, user_name, details FROM activity_log").size(), 6);

  const QString ledger = "SELECT supplier_name, type, amount, date FROM supplier_transactions";
  EXPECT_EQ(rows(a, ledger).size(), 2);
  EXPECT_EQ(rows(b, ledger).size(), 2);
  EXPECT_EQ((rows(a, ledger) & rows(b, ledger)).size(), 1);  // the purchase; the payment differs
  EXPECT_EQ(value(a, "SELECT amount FROM supplier_transactions WHERE type = 'سداد دين'").toDouble(),
            12.0);
  EXPECT_EQ(value(b, "SELECT amount FROM supplier_transactions WHERE type = 'سداد دين'").toDouble(),
            10.0);
  EXPECT_EQ(service.count("supplier_transactions"), 2);
  // 50 bought, 20 paid with it, 10 paid after: the service's debt, not A's changed one.
  EXPECT_EQ(rows(b, "SELECT name, phone, debt FROM suppliers"), (QSet<QString>{"Ali Tea|0661|20"}));
  EXPECT_EQ(service.count("receipts"), 1);
  EXPECT_EQ(service.count("sales"), 2);
}

// A sale moves a product's stock alone: what another computer changed in the product before
// stands on both computers and at the service, with the sale's stock. An edit of the row itself
// on both between two syncs ends at the last upload, the whole row.
TEST_F(TwoComputers, ASaleElsewhereKeepsAProductEditWhileTwoEditsEndAtTheLastUpload) {
  const struct {
    const char* what;
    bool b_edits_price;  // before its sale, B sets the price to 7 (not yet knowing A's edit)
    const char* name;
    double price;
  } cases[] = {{"B only sells", false, "Rice A", 360}, {"B edits the price too", true, "Rice", 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempProgramDir one, two;
    test::FakeCloudService cloud{"s1", "key-1"};
    manager.set_server_url(cloud.base_url());
    {
      auto conn = on(one);
      conn.execute(
          "INSERT INTO products (barcode, name, unit, stock, cost, price, is_synced) VALUES "
          "('R1', 'Rice', 'قطعة|1', 50, 4, 6, 0)");
      conn.commit();
    }
    cycle(one);
    cycle(two);
    ASSERT_EQ(value(two, "SELECT name FROM products WHERE barcode = 'R1'").toString(), "Rice");

    {
      auto conn = on(one);
      ASSERT_TRUE(catalog::update_product(conn, "R1", {{"name", "Rice A"}, {"price", 360.0}},
                                          catalog::Stamp::local_now));
      conn.commit();
    }
    cycle(one);
    if (c.b_edits_price) {
      auto conn = on(two);
      ASSERT_TRUE(catalog::update_product(conn, "R1", {{"price", 7.0}}, catalog::Stamp::local_now));
      conn.commit();
    }
    sales::SaleRequest cash;
    cash.lines = {sales::cart_line("Rice", 2, 6, "R1")};
    cash.payment_label = "نقدي";
    cash.paid_text = "12";
    ASSERT_TRUE(sales::save_sale(factory(two), cash).sale);
    cycle(two);
    cycle(one);

    const QString expected = QString("%1|%2|48").arg(c.name).arg(c.price);
    const QString sql = "SELECT name, price, stock FROM products WHERE barcode = 'R1'";
    EXPECT_EQ(rows(one, sql), QSet<QString>{expected});
    EXPECT_EQ(rows(two, sql), QSet<QString>{expected});
    const QJsonObject held = cloud.product("R1");
    EXPECT_EQ(QString("%1|%2|%3")
                  .arg(held["name"].toString())
                  .arg(held["price"].toDouble())
                  .arg(held["stock"].toDouble()),
              expected);
  }
  manager.set_server_url(service.base_url());
}

TEST_F(TwoComputers, TwinsOfOneSecondStayTwoRecordsOnBothComputers) {
  service.stamp_in_one_second();
  const UserData cashier{1, "ali", "admin", "Ali", {}};
  {
    auto conn = on(a);
    conn.execute(
        "INSERT INTO products (barcode, name, unit, stock, cost, price, is_synced) VALUES "
        "('T1', 'Tea', 'قطعة|1', 100, 3, 6, 0), ('C1', 'Cola', 'قطعة|1', 100, 1, 2, 0), "
        "('K1', 'Chips', 'قطعة|1', 100, 2, 4, 0)");
    conn.execute("INSERT INTO suppliers (name, phone, debt) VALUES ('Ali Tea', '0661', 0)");
    conn.commit();
  }
  customers::CustomerForm samir;
  samir.name = "Samir";
  {
    auto conn = on(a);
    ASSERT_TRUE(customers::add_customer(conn, samir, "Ali").ok());
  }
  ASSERT_TRUE(sell_tea_on_credit(a, 20, 6));
  cycle(a);
  cycle(b);

  // In one second, on both: a cash sale of one customer and total with other lines, a payment
  // of that customer, a purchase and a payment to one supplier, an expense, all alike.
  test::TestClock clock(QDateTime(QDate(2026, 3, 1), QTime(10, 0, 0)));
  const struct {
    const test::TempProgramDir* computer;
    const char* name;
    const char* barcode;
    double qty;
    double price;
    double cost;
  } twins[] = {{&a, "Tea", "T1", 1, 6, 5}, {&b, "Cola", "C1", 3, 2, 2}};
  for (const auto& twin : twins) {
    SCOPED_TRACE(twin.name);
    sales::SaleRequest cash;
    cash.lines = {sales::cart_line(twin.name, twin.qty, twin.price, twin.barcode),
                  sales::cart_line("Chips", 1, 4, "K1")};
    cash.customer = "Samir";
    cash.payment_label = "نقدي";
    cash.paid_text = "10";
    ASSERT_TRUE(sales::save_sale(factory(*twin.computer), cash).sale);
    {
      auto conn = on(*twin.computer);
      const qint64 id = conn.scalar("SELECT id FROM customers WHERE name = 'Samir'").toLongLong();
      ASSERT_TRUE(customers::record_customer_payment(conn, id, "30", "", "Ali").ok());
    }
    const inventory::PurchaseLine bought{.barcode = twin.barcode,
                                         .name = twin.name,
                                         .qty = 50 / twin.cost,
                                         .cost = twin.cost,
                                         .total = 50,
                                         .piece_cost = twin.cost};
    ASSERT_TRUE(inventory::save_purchase(factory(*twin.computer),
                                         {{bought}, "Ali Tea", std::nullopt, "20", cashier})
                    .saved);
    {
      auto conn = on(*twin.computer);
      ASSERT_TRUE(
          suppliers::record_supplier_payment(conn, {"Ali Tea", "10", "cash", cashier}).saved);
    }
    ASSERT_TRUE(
        expenses::save_expense(factory(*twin.computer), {"Rent", "300", "", "Ali"}).expense);
    // An expense takes its time from the database's clock: it goes in the same second too.
    auto conn = on(*twin.computer);
    conn.execute("UPDATE expenses SET date = '2026-03-01 10:00:00'");
    conn.commit();
  }
  for (int round = 0; round < 3; ++round) {
    cycle(a);
    cycle(b);
  }

  // Every record once on both, as at the service.
  const auto held = [](const test::TempProgramDir& computer, const QString& sql) {
    auto conn = on(computer);
    return test::row_texts(conn, sql);
  };
  const auto same = [&](const QString& sql, int records) {
    SCOPED_TRACE(sql.toStdString());
    const QStringList on_a = held(a, sql);
    EXPECT_EQ(on_a.size(), records);
    EXPECT_EQ(on_a, held(b, sql));
  };
  const QString sales_sql =
      "SELECT customer_name, total_amount, paid_amount, date, instr(items_detail, 'Tea') > 0, "
      "instr(items_detail, 'Cola') > 0 FROM sales_transactions";
  same(sales_sql, 3);
  EXPECT_EQ(service.count("sales"), 3);
  same(
      "SELECT c.name, p.amount, p.date FROM customer_payments p JOIN customers c ON c.id = "
      "p.customer_id",
      2);
  EXPECT_EQ(service.count("customer_payments"), 2);
  same("SELECT supplier_name, type, amount, date, note, items_json FROM supplier_transactions", 4);
  EXPECT_EQ(service.count("supplier_transactions"), 4);
  same("SELECT title, amount, date, uuid FROM expenses", 2);
  EXPECT_EQ(service.count("expenses"), 2);

  // The debts are the service's on both; each product's stock is one figure everywhere.
  for (const auto* computer : {&a, &b}) {
    EXPECT_DOUBLE_EQ(value(*computer, "SELECT debt FROM customers WHERE name = 'Samir'").toDouble(),
                     service.customer_debt("Samir"));
    EXPECT_DOUBLE_EQ(
        value(*computer, "SELECT debt FROM suppliers WHERE name = 'Ali Tea'").toDouble(),
        service.supplier_debt("Ali Tea"));
    for (const char* barcode : {"T1", "C1", "K1"})
      EXPECT_EQ(
          value(*computer, QString("SELECT stock FROM products WHERE barcode = '%1'").arg(barcode))
              .toDouble(),
          service.product(barcode)["stock"].toDouble())
          << barcode;
  }
  EXPECT_DOUBLE_EQ(service.customer_debt("Samir"), 120 - 60);
  EXPECT_DOUBLE_EQ(service.supplier_debt("Ali Tea"), 2 * (50 - 20) - 2 * 10);

  // A's sale deleted at the service leaves both computers and takes nothing else.
  const QString deleted =
      value(b,
            "SELECT remote_id FROM sales_transactions WHERE instr(items_detail, 'Tea') > 0 AND "
            "total_amount = 10")
          .toString();
  ASSERT_FALSE(deleted.isEmpty());
  service.remove("sales_transactions", deleted);
  cycle(a);
  cycle(b);
  same(sales_sql, 2);
  for (const auto* computer : {&a, &b}) {
    EXPECT_EQ(value(*computer,
                    "SELECT COUNT(*) FROM sales_transactions WHERE instr(items_detail, "
                    "'Cola') > 0")
                  .toInt(),
              1);
    EXPECT_EQ(value(*computer, "SELECT COUNT(*) FROM sales_transactions WHERE total_amount = 120")
                  .toInt(),
              1);
  }
}

// The activity log's batch applied at the service and its answer lost, by the time-out or by the
// session ending while the service holds it: the next session's upload sends the rows again, and
// the service and both computers hold each row once.
TEST_F(TwoComputers, ActivityRowsWhoseAnswerWasLostArriveOnce) {
  const QString batch = "/activity_log/batch";
  const struct {
    const char* how;
    bool logout;
  } cases[] = {{"after the time-out", false}, {"the session ends while it is held", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    const test::TempProgramDir here;
    const test::TempProgramDir there;
    test::FakeCloudService shop{"s1", "key-1"};
    manager.set_server_url(shop.base_url());
    {
      auto conn = on(here);
      conn.execute(
          "INSERT INTO products (barcode, name, unit, stock, cost, price, is_synced) VALUES "
          "('T1', 'Tea', 'قطعة|1', 100, 5, 10, 0)");
      conn.commit();
    }
    for (const double qty : {1.0, 2.0}) {
      sales::SaleRequest cash;
      cash.lines = {sales::cart_line("Tea", qty, 10, "T1")};
      cash.payment_label = "نقدي";
      cash.paid_text = QString::number(qty * 10);
      ASSERT_TRUE(sales::save_sale(factory(here), cash).sale);
    }
    const QString rows_sql = "SELECT user_name, action_type, details, timestamp FROM activity_log";
    const QSet<QString> made = rows(here, rows_sql);
    const int count = value(here, "SELECT COUNT(*) FROM activity_log").toInt();
    ASSERT_GE(count, 2);
    ASSERT_EQ(made.size(), count);

    shop.delay_next_answer("POST", batch, c.logout ? 10s : 900ms);
    if (c.logout) {
      set_app_base_dir_for_tests(here.path());
      auto session = std::make_unique<CloudSyncManager>();
      session->set_server_url(shop.base_url());
      session->set_store_id(QString("s1"));
      session->set_api_key(QString("key-1"));
      const cloud::RequestContext context = session->request_context();
      const auto state = session->push_state();
      session->run_in_background([context, state] {
        cloud::run_sync(context, {state, suppliers::note_paid});
      });
      ASSERT_TRUE(test::wait_until([&] { return shop.count("activity") == count; }));
      session->stop();
      session.reset();
    } else {
      manager.set_request_timeout_cap(0.3);
      cycle(here);
      manager.set_request_timeout_cap(0);
    }
    ASSERT_EQ(shop.count("activity"), count);
    ASSERT_EQ(value(here, "SELECT COUNT(*) FROM activity_log WHERE is_synced = 1").toInt(), 0);

    for (int round = 0; round < 2; ++round) {
      cycle(here);
      cycle(there);
    }
    EXPECT_EQ(shop.stand_in().count("POST", "/stores/s1" + batch), 2);
    EXPECT_EQ(shop.count("activity"), count);
    for (const auto* computer : {&here, &there}) {
      EXPECT_EQ(value(*computer, "SELECT COUNT(*) FROM activity_log").toInt(), count);
      EXPECT_EQ(rows(*computer, rows_sql), made);
    }
    EXPECT_EQ(value(here, "SELECT COUNT(*) FROM activity_log WHERE is_synced = 0").toInt(), 0);
  }
  manager.set_server_url(service.base_url());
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

// Customers are known by the service's id: a rename made on one computer renames the same row on
// the other, whose payments and sales stay that customer's, and nothing is deleted or doubled.
TEST_F(TwoComputers, ARenamedCustomerKeepsItsSalesAndPaymentsEverywhere) {
  customers::CustomerForm samir = samir_buys_tea_on_credit("0550", "", 8, 5);
  ASSERT_TRUE(pay(a, "Samir", "10"));
  cycle(a);
  cycle(b);
  const qint64 samir_on_b = customer_id(b, "Samir");
  ASSERT_GT(samir_on_b, 0);
  ASSERT_TRUE(sell_tea_on_credit(b, 2, 8));
  ASSERT_TRUE(pay(b, "Samir", "5"));
  ASSERT_TRUE(pay(b, "Samir", "6"));
  cycle(b);
  cycle(a);

  samir.name = "Samir Haddad";
  {
    auto conn = on(a);
    ASSERT_TRUE(customers::update_customer(conn, customer_id(a, "Samir"), samir, "Ali").ok());
  }
  for (int round = 0; round < 2; ++round) {
    cycle(a);
    cycle(b);
  }

  // B renamed its own row: the same id, its payments and sales under the new name.
  EXPECT_EQ(customer_id(b, "Samir Haddad"), samir_on_b);
  const double owed = 40 + 16 - 10 - 5 - 6;
  EXPECT_DOUBLE_EQ(service.customer_debt("Samir Haddad"), owed);
  EXPECT_EQ(service.count("customers"), 1);
  for (const auto* computer : {&a, &b}) {
    SCOPED_TRACE(computer == &a ? "A" : "B");
    EXPECT_EQ(rows(*computer, "SELECT name, phone, debt FROM customers WHERE name LIKE 'Samir%'"),
              (QSet<QString>{"Samir Haddad|0550|" + QString::number(owed)}));
    EXPECT_EQ(rows(*computer,
                   "SELECT c.name, p.amount FROM customer_payments p LEFT JOIN customers c ON "
                   "c.id = p.customer_id"),
              (QSet<QString>{"Samir Haddad|10", "Samir Haddad|5", "Samir Haddad|6"}));
    EXPECT_EQ(rows(*computer, "SELECT customer_name, total_amount FROM sales_transactions"),
              (QSet<QString>{"Samir Haddad|40", "Samir Haddad|16"}));
    EXPECT_EQ(account(*computer, "Samir Haddad"), "35 35 35 35.00");
  }
}

// The service knows a customer's sales by the customer's name, and her payments by her id. What
// the other computer records under the old name before it has heard of a rename reaches her under
// the new one: the customer ends under the new name with one debt on both computers and at the
// service, and nothing waits for a customer that never comes.
struct RenameCase {
  const char* name;
  double sold_on_a;  // to Nadia on credit, before the rename
  bool a_pays;       // 100, on A after its rename
  bool b_pays;       // 50, on B under the old name
  bool page_push;    // B's payment page sends it at once, before B has heard of the rename
  bool b_sells;      // 200 on credit, on B under the old name
  double debt;       // everywhere, at the end
};

void PrintTo(const RenameCase& c, std::ostream* os) { *os << c.name; }

class RecordsUnderAnOldName : public TwoComputers,
                              public ::testing::WithParamInterface<RenameCase> {};

TEST_P(RecordsUnderAnOldName, GoUpUnderTheNewNameAndCountEverywhere) {
  const RenameCase& c = GetParam();
  customers::CustomerForm nadia;
  nadia.name = "Nadia";
  owes_for_tea(nadia, c.sold_on_a);
  if (HasFatalFailure()) return;

  nadia.name = "Nadia R";
  {
    auto conn = on(a);
    ASSERT_TRUE(customers::update_customer(conn, customer_id(a, "Nadia"), nadia, "Ali").ok());
  }
  if (c.a_pays) {
    ASSERT_TRUE(pay(a, "Nadia R", "100"));
  }
  cycle(a);
  if (c.b_pays) {
    ASSERT_TRUE(pay(b, "Nadia", "50"));
  }
  if (c.page_push) {
    set_app_base_dir_for_tests(b.path());
    cloud::run_push(cloud::PushKind::CustomerPayments, manager.request_context());
    EXPECT_EQ(value(b, "SELECT is_synced FROM customer_payments").toInt(), 1)
        << "taken for her id whatever her name";
  }
  if (c.b_sells) {
    ASSERT_TRUE(sell_tea_on_credit(b, 2, 100, "Nadia"));
  }
  cycle(b);
  cycle(a);
  // With nothing of hers left waiting, B takes the rename after its upload, and A's payment
  // under the new name with its next pull.
  if (c.page_push) cycle(b);

  EXPECT_EQ(service.count("customers"), 1);
  EXPECT_DOUBLE_EQ(service.customer_debt("Nadia R"), c.debt);
  QSet<QString> payments, sales{"Nadia R|" + QString::number(c.sold_on_a)};
  if (c.a_pays) payments << "Nadia R|100|1";
  if (c.b_pays) payments << "Nadia R|50|1";
  if (c.b_sells) sales << "Nadia R|200";
  EXPECT_EQ(service.count("customer_payments"), payments.size());
  EXPECT_EQ(service.count("sales"), sales.size());
  const QString waiting = _("log_payments_wait_for_customer", {1});
  for (const auto* computer : {&a, &b}) {
    SCOPED_TRACE(computer == &a ? "A" : "B");
    EXPECT_EQ(rows(*computer, "SELECT name, debt FROM customers WHERE name LIKE 'Nadia%'"),
              (QSet<QString>{"Nadia R|" + QString::number(c.debt)}));
    EXPECT_EQ(rows(*computer,
                   "SELECT c.name, p.amount, p.is_synced FROM customer_payments p LEFT JOIN "
                   "customers c ON c.id = p.customer_id"),
              payments);
    EXPECT_EQ(rows(*computer, "SELECT customer_name, total_amount FROM sales_transactions"), sales);
    const QString figure = QString::number(c.debt);
    EXPECT_EQ(account(*computer, "Nadia R"), QString("%1 %1 %1 %1.00").arg(figure));
    EXPECT_EQ(
        on(*computer).scalar("SELECT COUNT(*) FROM sync_log WHERE message = ?", {waiting}).toInt(),
        0);
  }
  if (c.page_push) {
    // Sent once, under the old name and her id, which the service took it for.
    QStringList sent, keys;
    for (const auto& r : service.stand_in().requests_to("POST", "/stores/s1/customer-payments")) {
      if (r.json()["amount"].toDouble() != 50) continue;
      sent << r.json()["customer_name"].toString() + "|" +
                  r.json()["customer_remote_id"].toString();
      keys << r.header("Idempotency-Key").value_or(QString());
    }
    EXPECT_EQ(sent, QStringList{"Nadia|" + service.customer("Nadia R")["id"].toString()});
    const QString key =
        value(b, "SELECT service_key FROM customer_payments WHERE amount = 50").toString();
    EXPECT_FALSE(key.isEmpty());
    EXPECT_EQ(keys, QStringList{key});
  }
}

INSTANTIATE_TEST_SUITE_P(
    TwoComputers, RecordsUnderAnOldName,
    ::testing::Values(RenameCase{"APayment", 700, true, true, false, false, 550},
                      RenameCase{"APaymentSentAtOnce", 700, true, true, true, false, 550},
                      RenameCase{"ACreditSale", 300, false, false, false, true, 500}),
    [](const ::testing::TestParamInfo<RenameCase>& info) { return info.param.name; });

// A rename on one computer and a phone edit on the other, each with a payment, made before either
// has heard of the other: the customer stays one, known by the service's id, the whole row
// uploaded last stands (the old name and the phone), and both payments count under it.
TEST_F(TwoComputers, ARenameBesideAPhoneEditStaysOneCustomerWithBothPayments) {
  service.keep_debts_from_falling_below_zero();
  customers::CustomerForm nadia;
  nadia.name = "Nadia";
  nadia.phone = "0550";
  owes_for_tea(nadia, 400);
  if (HasFatalFailure()) return;

  customers::CustomerForm renamed = nadia;
  renamed.name = "Nadia R";
  {
    auto conn = on(a);
    ASSERT_TRUE(customers::update_customer(conn, customer_id(a, "Nadia"), renamed, "Ali").ok());
  }
  ASSERT_TRUE(pay(a, "Nadia R", "50"));
  cycle(a);
  customers::CustomerForm phoned = nadia;
  phoned.phone = "0661";
  {
    auto conn = on(b);
    ASSERT_TRUE(customers::update_customer(conn, customer_id(b, "Nadia"), phoned, "Ali").ok());
  }
  ASSERT_TRUE(pay(b, "Nadia", "30"));
  for (int round = 0; round < 2; ++round) {
    cycle(b);
    cycle(a);
  }

  EXPECT_EQ(service.count("customers"), 1);
  EXPECT_DOUBLE_EQ(service.customer_debt("Nadia"), 320);
  EXPECT_EQ(service.customer("Nadia")["phone"].toString(), "0661");
  EXPECT_EQ(service.count("customer_payments"), 2);
  for (const auto* computer : {&a, &b}) {
    SCOPED_TRACE(computer == &a ? "A" : "B");
    EXPECT_EQ(rows(*computer, "SELECT name, phone, debt FROM customers WHERE name LIKE 'Nadia%'"),
              (QSet<QString>{"Nadia|0661|320"}));
    EXPECT_EQ(rows(*computer,
                   "SELECT c.name, p.amount FROM customer_payments p LEFT JOIN customers c ON "
                   "c.id = p.customer_id"),
              (QSet<QString>{"Nadia|50", "Nadia|30"}));
    EXPECT_EQ(rows(*computer, "SELECT customer_name, total_amount FROM sales_transactions"),
              (QSet<QString>{"Nadia|400"}));
    EXPECT_EQ(account(*computer, "Nadia"), "320 320 320 320.00");
    auto conn = on(*computer);
    EXPECT_EQ(waiting_rows(conn), QStringList());
  }
}

// A credit sale made under the old name goes up in the moment between this computer's look at
// the names and another computer's rename reaching the service: the service holds it under a
// name no customer has, until the pull here takes the rename and sends the sale again under the
// new name, which moves it and its debt there. The other computer then shows it there too.
TEST_F(TwoComputers, ACreditSaleMadeJustBeforeARenameLandsFollowsItsCustomer) {
  customers::CustomerForm karim;
  karim.name = "Karim";
  owes_for_tea(karim, 400);
  if (HasFatalFailure()) return;

  ASSERT_TRUE(pay(b, "Karim", "60"));
  ASSERT_TRUE(sell_tea_on_credit(b, 2.5, 100, "Karim"));
  karim.name = "Karim R";
  cloud::SyncPayload from_a;
  {
    auto conn = on(a);
    ASSERT_TRUE(customers::update_customer(conn, customer_id(a, "Karim"), karim, "Ali").ok());
    from_a = cloud::build_sync_payload(conn);
    // A's upload lands right after the service has told B the names.
    service.upload_after_next_answer("GET", "/customers", from_a.body, cloud::device_id(conn));
  }
  cycle(b);
  {
    auto conn = on(a);
    cloud::mark_sent_rows(conn, from_a);
  }
  ASSERT_NE(service.customer("Karim R"), QJsonObject()) << "the rename landed in the window";
  for (int round = 0; round < 2; ++round) {
    cycle(a);
    cycle(b);
  }
  cycle(a);

  EXPECT_EQ(service.count("customers"), 1);
  EXPECT_EQ(service.count("sales"), 2);
  EXPECT_DOUBLE_EQ(service.customer_debt("Karim R"), 590);
  EXPECT_DOUBLE_EQ(service.customer_debt("Karim"), 0);
  for (const auto* computer : {&a, &b}) {
    SCOPED_TRACE(computer == &a ? "A" : "B");
    EXPECT_EQ(rows(*computer, "SELECT name, debt FROM customers WHERE name LIKE 'Karim%'"),
              (QSet<QString>{"Karim R|590"}));
    EXPECT_EQ(rows(*computer, "SELECT customer_name, total_amount FROM sales_transactions"),
              (QSet<QString>{"Karim R|400", "Karim R|250"}));
    EXPECT_EQ(rows(*computer,
                   "SELECT c.name, p.amount FROM customer_payments p LEFT JOIN customers c ON "
                   "c.id = p.customer_id"),
              (QSet<QString>{"Karim R|60"}));
    EXPECT_EQ(account(*computer, "Karim R"), "590 590 590 590.00");
    auto conn = on(*computer);
    EXPECT_EQ(waiting_rows(conn), QStringList());
  }
}

// The customers list fetched before the upload serves the pull after it while nothing it counts
// has gone up since; once a payment has gone, it is fetched again for the debt it moved.
TEST_F(TwoComputers, ACycleFetchesTheCustomersOnceWhileNothingTheyCountWentUp) {
  samir_buys_tea_on_credit("", "", 8, 5);
  cycle(a);
  cycle(b);
  ASSERT_TRUE(pay(b, "Samir", "10"));
  const auto fetches = [&] { return service.stand_in().count("GET", "/stores/s1/customers"); };
  const int before = fetches();
  // The payment's answer is lost: it still waits, and the service's list is as it was fetched.
  service.delay_next_answer("POST", "/customer-payments", 600ms);
  cycle(b);
  EXPECT_EQ(fetches(), before + 1);
  EXPECT_EQ(value(b, "SELECT is_synced FROM customer_payments").toInt(), 0);

  cycle(b);  // the payment again, with the same key
  EXPECT_EQ(fetches(), before + 3);
  EXPECT_EQ(value(b, "SELECT is_synced FROM customer_payments").toInt(), 1);
  EXPECT_DOUBLE_EQ(service.customer_debt("Samir"), 30);
  EXPECT_EQ(rows(b, "SELECT name, debt FROM customers WHERE name = 'Samir'"),
            (QSet<QString>{"Samir|30"}));
}

// A customer's details follow the last upload on every computer; a payment made on the other
// computer meanwhile changes its debt only and sends no stale copy of the rest.
TEST_F(TwoComputers, CustomerDetailsReachTheOtherComputerAndAPaymentThereKeepsThem) {
  customers::CustomerForm samir = samir_buys_tea_on_credit("0550", "", 8, 10);
  cycle(a);
  cycle(b);

  samir.phone = "0661";
  samir.notes = "pays on Fridays";
  samir.address = "Oran";
  samir.price_type = "جملة";
  samir.credit_limit_text = "3000";
  {
    auto conn = on(a);
    ASSERT_TRUE(customers::update_customer(conn, customer_id(a, "Samir"), samir, "Ali").ok());
  }
  cycle(a);
  ASSERT_TRUE(pay(b, "Samir", "30"));
  for (int round = 0; round < 2; ++round) {
    cycle(b);
    cycle(a);
  }

  const QString details =
      "SELECT name, phone, notes, address, price_type, credit_limit, debt FROM customers WHERE "
      "name = 'Samir'";
  const QSet<QString> want{"Samir|0661|pays on Fridays|Oran|جملة|3000|50"};
  EXPECT_EQ(rows(a, details), want);
  EXPECT_EQ(rows(b, details), want);
  const QJsonObject held = service.customer("Samir");
  EXPECT_EQ(held["phone"].toString(), "0661");
  EXPECT_EQ(held["notes"].toString(), "pays on Fridays");
  EXPECT_EQ(held["default_price_type"].toString(), "جملة");
  EXPECT_EQ(held["credit_limit"].toDouble(), 3000.0);
  EXPECT_EQ(held["debt"].toDouble(), 50.0);
}

// A new customer's opening debt has no sale or payment behind it at the service: it travels
// with the customer, and every computer adds it to the debt the service counts.
TEST_F(TwoComputers, ANewCustomersOpeningDebtSurvivesTheSync) {
  samir_buys_tea_on_credit("", "500", 10, 15);
  cycle(a);
  EXPECT_EQ(value(a, "SELECT debt FROM customers WHERE name = 'Samir'").toDouble(), 650.0);
  ASSERT_TRUE(pay(a, "Samir", "100"));
  cycle(a);
  cycle(b);
  ASSERT_TRUE(pay(b, "Samir", "20"));
  cycle(b);
  cycle(a);

  const QJsonObject held = service.customer("Samir");
  EXPECT_EQ(held["debt"].toDouble(), 150 - 100 - 20);
  EXPECT_EQ(held["opening_debt"].toDouble(), 500.0);
  for (const auto* computer : {&a, &b}) {
    SCOPED_TRACE(computer == &a ? "A" : "B");
    EXPECT_EQ(value(*computer, "SELECT debt FROM customers WHERE name = 'Samir'").toDouble(),
              530.0);
    EXPECT_EQ(account(*computer, "Samir"), "530 530 530 530.00");
  }
}

// A payment made between two syncs goes only after the upload that carries its customer's sale:
// a service that keeps a debt from falling below 0 absorbs a payment against a sale it has not
// seen, and the sale then leaves the whole of it owed on every computer.
struct PaymentCase {
  const char* name;
  bool page_push;       // the payment page sends it at once, before any cycle
  bool refused_upload;  // the first upload after it is answered 500
};

void PrintTo(const PaymentCase& c, std::ostream* os) { *os << c.name; }

class PaymentAfterItsSale : public TwoComputers,
                            public ::testing::WithParamInterface<PaymentCase> {};

TEST_P(PaymentAfterItsSale, LeavesTheSameDebtEverywhere) {
  const PaymentCase& c = GetParam();
  service.keep_debts_from_falling_below_zero();
  {
    auto conn = on(a);
    conn.execute(
        "INSERT INTO products (barcode, name, unit, stock, cost, price, is_synced) VALUES "
        "('T1', 'Tea', 'قطعة|1', 100, 5, 10, 0)");
    conn.commit();
    customers::CustomerForm samir;
    samir.name = "Samir";
    ASSERT_TRUE(customers::add_customer(conn, samir, "Ali").ok());
  }
  cycle(a);
  cycle(b);

  ASSERT_TRUE(sell_tea_on_credit(a, 2, 10));
  ASSERT_TRUE(pay(a, "Samir", "15"));
  if (c.page_push) {
    set_app_base_dir_for_tests(a.path());
    cloud::run_push(cloud::PushKind::CustomerPayments, manager.request_context());
    EXPECT_EQ(service.count("customer_payments"), 0);
  }
  if (c.refused_upload) {
    service.refuse_next_upload();
    cycle(a);
    EXPECT_EQ(service.count("sales"), 0);
    EXPECT_EQ(service.count("customer_payments"), 0);
  }
  cycle(a);
  EXPECT_EQ(service.count("customer_payments"), 1) << "sent in the cycle that uploads its sale";
  cycle(b);

  EXPECT_EQ(service.customer_debt("Samir"), 5.0);
  for (const auto* computer : {&a, &b}) {
    SCOPED_TRACE(computer == &a ? "A" : "B");
    EXPECT_EQ(value(*computer, "SELECT debt FROM customers WHERE name = 'Samir'").toDouble(), 5.0);
    EXPECT_EQ(rows(*computer, "SELECT amount FROM customer_payments"), QSet<QString>{"15"});
  }
}

INSTANTIATE_TEST_SUITE_P(TwoComputers, PaymentAfterItsSale,
                         ::testing::Values(PaymentCase{"InTheCycleOfItsSale", false, false},
                                           PaymentCase{"SentByThePaymentPage", true, false},
                                           PaymentCase{"SaleUploadRefused", false, true}),
                         [](const ::testing::TestParamInfo<PaymentCase>& info) {
                           return info.param.name;
                         });

// Tea ("T1") on a shelf with none in stock, and a purchase of ten of it at 5.
constexpr const char* kTeaOnTheShelf =
    "INSERT INTO products (barcode, name, unit, stock, cost, price, is_synced) VALUES "
    "('T1', 'Tea', 'قطعة|1', 0, 5, 8, 0)";
const inventory::PurchaseLine kTenTea{
    .barcode = "T1", .name = "Tea", .qty = 10, .cost = 5, .total = 50, .piece_cost = 5};

// A supplier's details follow the last upload on every computer; a purchase and a payment made
// on the other computer meanwhile move its debt only and send no stale copy of the rest.
TEST_F(TwoComputers, SupplierDetailsReachTheOtherComputerAndAPurchaseThereKeepsThem) {
  const UserData cashier{1, "ali", "admin", "Ali", {}};
  {
    auto conn = on(a);
    conn.execute(kTeaOnTheShelf);
    conn.execute("INSERT INTO suppliers (name, phone, debt) VALUES ('Ali Tea', '0661', 0)");
    conn.commit();
  }
  cycle(a);
  cycle(b);

  {
    auto conn = on(a);
    ASSERT_EQ(
        suppliers::update_supplier(conn, {"Ali Tea", "0", "Ali Tea", "0770", "0", cashier}).refusal,
        std::nullopt);
  }
  cycle(a);
  ASSERT_TRUE(
      inventory::save_purchase(factory(b), {{kTenTea}, "Ali Tea", std::nullopt, "20", cashier})
          .saved);
  {
    auto conn = on(b);
    ASSERT_TRUE(suppliers::record_supplier_payment(conn, {"Ali Tea", "10", "", cashier}).saved);
  }
  for (int round = 0; round < 2; ++round) {
    cycle(b);
    cycle(a);
  }

  const QSet<QString> want{"Ali Tea|0770|20"};
  EXPECT_EQ(rows(a, "SELECT name, phone, debt FROM suppliers"), want);
  EXPECT_EQ(rows(b, "SELECT name, phone, debt FROM suppliers"), want);
  const QJsonObject held = service.supplier("Ali Tea");
  EXPECT_EQ(held["phone"].toString(), "0770");
  EXPECT_EQ(held["debt"].toDouble(), 20.0);
}

// A new supplier's opening debt has no purchase or payment behind it at the service: it travels
// with the supplier, and every computer adds it to the debt the service counts.
TEST_F(TwoComputers, ANewSuppliersOpeningDebtSurvivesTheSync) {
  const UserData cashier{1, "ali", "admin", "Ali", {}};
  {
    auto conn = on(a);
    conn.execute(kTeaOnTheShelf);
    conn.commit();
  }
  set_app_base_dir_for_tests(a.path());
  ASSERT_TRUE(save_new_supplier({"Ali Tea", "0661", "", "", "500", ""}, nullptr).ok());
  ASSERT_TRUE(
      inventory::save_purchase(factory(a), {{kTenTea}, "Ali Tea", std::nullopt, "20", cashier})
          .saved);
  cycle(a);
  EXPECT_EQ(value(a, "SELECT debt FROM suppliers").toDouble(), 530.0);
  cycle(b);
  {
    auto conn = on(b);
    ASSERT_TRUE(suppliers::record_supplier_payment(conn, {"Ali Tea", "10", "", cashier}).saved);
  }
  cycle(b);
  cycle(a);

  const QJsonObject held = service.supplier("Ali Tea");
  EXPECT_EQ(held["debt"].toDouble(), 20.0);
  EXPECT_EQ(held["opening_debt"].toDouble(), 500.0);
  for (const auto* computer : {&a, &b}) {
    SCOPED_TRACE(computer == &a ? "A" : "B");
    EXPECT_EQ(rows(*computer, "SELECT name, debt, opening_debt FROM suppliers"),
              (QSet<QString>{"Ali Tea|520|500"}));
  }
}

}  // namespace
}  // namespace pos
