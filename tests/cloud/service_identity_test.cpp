// A record's identity at the cloud service is given in the transaction that makes it, and it is
// what goes out, whatever the device id has become before the record's first send.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <functional>

#include "cloud/sync_payload.h"
#include "core/device_id.h"
#include "core/json.h"
#include "core/qstring_printer.h"
#include "customers/logic/customer_records.h"
#include "expenses/logic/wage_store.h"
#include "inventory/logic/purchase_store.h"
#include "pushes_fixture.h"
#include "sales/logic/sale_store.h"
#include "sales/logic/web_order_sales.h"
#include "suppliers/logic/supplier_writes.h"

namespace pos::cloud {
namespace {

// Keeps a shop with one product, customer, supplier and wage employee, so that each maker below
// has the rows it refers to. The tests make records through the stores' own functions, read their
// service_key back, and compare it with the keys that leave in the upload and in the single
// pushes.
class ServiceIdentityTest : public test::PushesTest {
 protected:
  void SetUp() override {
    PushesTest::SetUp();
    exec(
        "INSERT INTO products (barcode, name, unit, stock, cost, price, is_synced) VALUES ('T1', "
        "'Tea', 'قطعة|1', 100, 1, 10, 1)");
    exec("INSERT INTO customers (name, debt) VALUES ('Samir', 0)");
    exec("INSERT INTO suppliers (name, debt) VALUES ('Karim', 100)");
    employee = expenses::add_wage_employee(factory(), {"Omar", "", "", "1000", "", "Ali"}).id;
    // Omar counts as already sent, so the employee push in the second test carries only Lina, row
    // 2. There is no WHERE because he is the only employee at this point.
    exec("UPDATE wage_employees SET remote_id = 'w1', is_synced = 1");
  }
  static sales::ConnectionFactory factory() {
    return [] { return connect_db(); };
  }
  // Read from the settings at each call, so a test that needs the id from before a renewal must
  // keep its own copy.
  static QString device() {
    return value("SELECT value FROM settings WHERE key = 'device_id'").toString();
  }
  // Omar's row id, set in SetUp. It is handed to the makers as an argument because their table is
  // built before any fixture exists.
  qint64 employee = 0;
};

// One way of making a record: what it makes, and the row it made.
struct Maker {
  const char* what;
  const char* table;
  // Returns the id of the new row in `table`; a maker with no use for the employee ignores the
  // argument.
  std::function<qint64(qint64 employee)> make;
};

// Gives the row just made only when called right after the insert. On an empty table MAX is NULL
// and this returns 0, which the first test's ASSERT_GT catches.
qint64 last_id(const char* table) {
  return test::DbRows::value(QString("SELECT MAX(id) FROM %1").arg(table)).toLongLong();
}

// One call makes two records, a receipt and a ledger row. Two makers call it, each returning a
// different one of the pair, so a run over all makers leaves two receipts and two purchase ledger
// rows.
inventory::SavedPurchase buy_tea() {
  const inventory::PurchaseLine tea{
      .barcode = "T1", .name = "Tea", .qty = 2, .cost = 1, .total = 2, .piece_cost = 1};
  return *inventory::save_purchase([] { return connect_db(); },
                                   {{tea}, "Karim", std::nullopt, "0", std::nullopt})
              .saved;
}

// The order fixes the row ids the second test expects: the supplier payment comes before both
// purchases and so takes ledger row 1. Moving or adding an entry changes those expected keys.
const Maker kMakers[] = {
    {"a sale", "sales_transactions",
     [](qint64) {
       sales::SaleRequest sale;
       sale.lines = {sales::cart_line("Tea", 1, 10, "T1")};
       sale.customer = "Samir";
       sale.payment_label = "نقدي";
       sale.paid_text = "10";
       return sales::save_sale([] { return connect_db(); }, sale).sale->id;
     }},
    {"a web order's sale", "sales_transactions",
     [](qint64) {
       auto conn = connect_db();
       // The insert works on the connection it is given, so the transaction is opened and
       // committed here.
       db::WriteTransaction txn(conn);
       const qint64 id = sales::insert_web_order_sale(
           conn, {"W-7", "Samir", 10, "نقدي", "Tea#1#10#10#T1", "2026-01-01 10:00:00"});
       txn.commit();
       return id;
     }},
    {"a customer payment", "customer_payments",
     [](qint64) {
       auto conn = connect_db();
       const qint64 samir =
           conn.scalar("SELECT id FROM customers WHERE name = 'Samir'").toLongLong();
       EXPECT_TRUE(customers::record_customer_payment(conn, samir, "5", "", "Ali").ok());
       return last_id("customer_payments");
     }},
    {"a supplier payment", "supplier_transactions",
     [](qint64) {
       auto conn = connect_db();
       return suppliers::record_supplier_payment(conn, {"Karim", "10", "", std::nullopt})
           .saved->ledger_id;
     }},
    {"a purchase receipt", "purchase_receipts", [](qint64) { return buy_tea().receipt_id; }},
    {"a purchase's ledger row", "supplier_transactions",
     [](qint64) { return buy_tea().ledger_id; }},
    {"a wage employee", "wage_employees",
     [](qint64) {
       return expenses::add_wage_employee([] { return connect_db(); },
                                          {"Lina", "", "", "900", "", "Ali"})
           .id;
     }},
    {"a wage entry", "wage_transactions",
     [](qint64 employee) {
       return expenses::record_wage_transaction(
                  [] { return connect_db(); },
                  {employee, expenses::WageTransactionType::Due, "40", "", "Omar", "Ali"})
           .transaction_id;
     }},
};

TEST_F(ServiceIdentityTest, EveryWayOfMakingARecordGivesItItsIdentityAtOnce) {
  for (const Maker& m : kMakers) {
    SCOPED_TRACE(m.what);
    const qint64 id = m.make(employee);
    ASSERT_GT(id, 0);
    // The key is device id, table and row id joined by colons: the first sale gets the device id
    // followed by ":sales_transactions:1".
    EXPECT_EQ(value(QString("SELECT service_key FROM %1 WHERE id = ?").arg(m.table), {id}),
              QString("%1:%2:%3").arg(device(), m.table).arg(id));
  }
  // Nothing has been sent yet, so the keys found above were given locally and not by an answer of
  // the service.
  EXPECT_TRUE(service.requests().empty());
}

TEST_F(ServiceIdentityTest, ARecordGoesOutUnderItsOwnIdentityAfterTheDeviceIdChanged) {
  // Taken before the renewal, as every key expected below starts with this older id.
  const QString made_under = device();
  for (const Maker& m : kMakers) m.make(employee);
  {
    // As a restore after a reset leaves it: the rows waiting in the backup, a new device id.
    auto conn = connect_db();
    db::WriteTransaction txn(conn);
    renew_device_id(conn);
    txn.commit();
  }
  // Were the two ids equal, the key checks below would pass whichever one the keys were built
  // from.
  ASSERT_NE(device(), made_under);

  SyncPayload payload;
  {
    auto conn = connect_db();
    payload = build_sync_payload(conn);
  }
  const auto body = json::parse(QString::fromUtf8(payload.body));
  ASSERT_TRUE(body);
  QStringList uploaded;
  for (const char* list : {"sales_transactions", "supplier_payments"})
    for (const json::Value& item : body->find(QString::fromLatin1(list))->as_array())
      uploaded << item.find("service_key")->as_string();
  uploaded.sort();
  // The upload carries both sales and the ledger rows of the two purchases. The supplier payment,
  // row 1, is absent here and goes out in its own push below.
  EXPECT_EQ(uploaded,
            (QStringList{made_under + ":sales_transactions:1", made_under + ":sales_transactions:2",
                         made_under + ":supplier_transactions:2",
                         made_under + ":supplier_transactions:3"}));
  // Marked as the upload's answer marks them: a customer's payment goes after its sales.
  exec("UPDATE sales_transactions SET is_synced = 1");

  for (const PushKind kind :
       {PushKind::PurchaseReceipts, PushKind::SupplierPayments, PushKind::CustomerPayments,
        PushKind::WageEmployees, PushKind::WageTransactions})
    run(kind);
  QStringList keys;
  for (const auto& r : service.requests()) {
    // The two headers differ on purpose: the request names the device as it is now, while the
    // record's key keeps the id it was made under.
    EXPECT_EQ(r.header("X-Device-ID"), device());
    // A request without the header shows up as "none" in the compared list, so it fails the check
    // instead of being passed over.
    keys << r.header("Idempotency-Key").value_or("none");
  }
  // Sorted so that the order of the pushes does not matter. Comparing whole lists also proves that
  // each record went out exactly once.
  keys.sort();
  // The supplier payment's row is 1 and the two purchases' rows 2 and 3.
  EXPECT_EQ(keys, (QStringList{
                      made_under + ":customer_payments:1", made_under + ":purchase_receipts:1",
                      made_under + ":purchase_receipts:2", made_under + ":supplier_transactions:1",
                      made_under + ":wage_employees:2", made_under + ":wage_transactions:1"}));
}

}  // namespace
}  // namespace pos::cloud
