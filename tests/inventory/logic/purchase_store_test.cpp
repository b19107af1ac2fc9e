// Saving a purchase: what lands in products, suppliers, the receipt, the ledger and the log, and
// that a refusal or a failure anywhere leaves the file as it was.
#include "inventory/logic/purchase_store.h"

#include <gtest/gtest.h>

#include "inventory_fixture.h"
#include "support/widget_test_util.h"

namespace pos::inventory {
namespace {

using test::line;
using test::ProductSpec;

class PurchaseStoreTest : public test::InventoryTest {
 protected:
  SavePurchaseResult save(const QList<PurchaseLine>& lines, const QString& supplier,
                          const QString& paid, std::optional<qint64> supplier_id = std::nullopt) {
    PurchaseRequest r;
    r.lines = lines;
    r.supplier_text = supplier;
    r.supplier_id = supplier_id;
    r.paid_text = paid;
    UserData u;
    u.id = 7;
    u.full_name = QStringLiteral("Amina");
    r.user = u;
    return save_purchase([] { return connect_db(); }, r);
  }
  int count(const char* table) {
    return value(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromUtf8(table)).toInt();
  }
  // Everything a save writes, as one text, to compare before and after.
  QString snapshot() {
    QStringList parts;
    for (const db::Row& r : conn().execute(
             "SELECT barcode, stock, cost, price, expiry_date, carton_stock FROM products "
             "ORDER BY barcode")) {
      for (const QVariant& v : r.values()) parts << v.toString();
    }
    for (const db::Row& r : conn().execute("SELECT name, debt FROM suppliers ORDER BY id")) {
      for (const QVariant& v : r.values()) parts << v.toString();
    }
    for (const char* t : {"purchase_receipts", "supplier_transactions", "activity_log"}) {
      parts << QString::number(count(t));
    }
    return parts.join(QLatin1Char(','));
  }
};

TEST_F(PurchaseStoreTest, AmountsBeyondTheLargestAreRefusedWithNothingWritten) {
  add_product({.barcode = "T1", .name = "Tea", .stock = 4, .cost = 19});
  const qint64 ali = add_supplier("Ali", 100.0);
  struct Case {
    const char* name;
    double qty;
    double cost;
    const char* paid;
  };
  const Case cases[] = {
      // 1e308 pieces make the total infinite and the debt, less a payment, NaN (stored NULL).
      {"quantity 1e308", 1e308, 2, "0"},
      {"free quantity 1e308", 1e308, 0, "0"},
      {"cost beyond the largest", 1, 2e12, "0"},
      {"total beyond the largest", 1e7, 1e6, "0"},
  };
  const QString before = snapshot();
  for (const Case& c : cases) {
    const auto r = save({line("T1", "Tea", c.qty, c.cost, 1, "")}, "Ali", c.paid, ali);
    EXPECT_FALSE(r.saved) << c.name;
    ASSERT_TRUE(r.refusal) << c.name;
    EXPECT_EQ(*r.refusal, PurchaseRefusal::AmountOutOfRange) << c.name;
    EXPECT_EQ(snapshot(), before) << c.name;
  }
  EXPECT_FALSE(save({line("T1", "Tea", 1, 5, 1, "")}, "Ali", "1e308", ali).saved);
  EXPECT_EQ(snapshot(), before);
}

TEST_F(PurchaseStoreTest, CartonsRaiseStockInPiecesAndWriteMatchingRows) {
  add_product({.barcode = "T1",
               .name = "Tea",
               .unit = "كرتون|12",
               .stock = 4,
               .cost = 19,
               .can_sell_carton = 1});
  const qint64 ali = add_supplier("Ali", 100.0);
  PurchaseLine tea = line("T1", "Tea", 3, 240, 12, "كرتون (12)");
  const auto r = save({tea}, "Ali", "500", ali);
  ASSERT_TRUE(r.saved) << static_cast<int>(*r.refusal);

  EXPECT_EQ(value("SELECT stock FROM products WHERE barcode='T1'").toDouble(), 40);
  EXPECT_EQ(value("SELECT cost FROM products WHERE barcode='T1'").toDouble(), 20.0);
  EXPECT_DOUBLE_EQ(value("SELECT carton_stock FROM products WHERE barcode='T1'").toDouble(),
                   40.0 / 12);
  EXPECT_EQ(value("SELECT debt FROM suppliers WHERE id=?", {ali}).toDouble(), 320.0);

  const QString json = QStringLiteral(
      "[{\"barcode\": \"T1\", \"name\": \"Tea\", \"qty\": 3.0, \"cost\": 240.0, \"total\": "
      "720.0, \"unit_label\": \"كرتون (12)\", \"unit_factor\": 12, \"piece_cost\": 20.0, "
      "\"price\": 0.0, \"special\": 0.0, \"wholesale\": 0.0, \"semi\": 0.0, \"expiry_date\": "
      "\"\"}]");
  const auto receipt = conn().fetch_one(
      "SELECT supplier_name, total_amount, paid_amount, remaining_debt, items_json, date, "
      "employee_id, device_type, created_by_name, is_synced FROM purchase_receipts");
  ASSERT_TRUE(receipt);
  EXPECT_EQ(receipt->text(0), "Ali");
  EXPECT_EQ(receipt->real(1), 720.0);
  EXPECT_EQ(receipt->real(2), 500.0);
  EXPECT_EQ(receipt->real(3), 220.0);
  EXPECT_EQ(receipt->text(4), json);
  EXPECT_EQ(receipt->text(5), "2026-03-14 10:30:00");
  EXPECT_EQ(receipt->integer(6), 7);
  EXPECT_EQ(receipt->text(7), "computer");
  EXPECT_EQ(receipt->text(8), "Amina");
  EXPECT_EQ(receipt->integer(9), 0);

  const auto ledger = conn().fetch_one(
      "SELECT supplier_name, type, amount, note, date, balance_after, items_json, receipt_id "
      "FROM supplier_transactions");
  ASSERT_TRUE(ledger);
  EXPECT_EQ(ledger->text(0), "Ali");
  EXPECT_EQ(ledger->text(1), "purchase");
  EXPECT_EQ(ledger->real(2), 720.0);
  EXPECT_EQ(ledger->text(3), "100.0|500.0|320.0|Tea#3.0#240.0#720.0");
  EXPECT_EQ(ledger->text(4), "2026-03-14 10:30:00");
  EXPECT_EQ(ledger->real(5), 320.0);
  EXPECT_EQ(ledger->text(6), json);
  EXPECT_EQ(ledger->integer(7), r.saved->receipt_id);

  const auto log = conn().fetch_one(
      "SELECT user_name, action_type, entity_type, entity_name, details FROM activity_log "
      "ORDER BY id DESC LIMIT 1");
  ASSERT_TRUE(log);
  EXPECT_EQ(log->text(0), "Amina#computer");
  EXPECT_EQ(log->text(1), "شراء");
  EXPECT_EQ(log->text(2), "مورد");
  EXPECT_EQ(log->text(3), "Ali");
  EXPECT_TRUE(log->text(4).startsWith("عملية شراء من المورد: Ali (إجمالي: "))
      << log->text(4).toStdString();
}

TEST_F(PurchaseStoreTest, PiecesMoveStockOneForOneAndLeaveCartonCountOfPieceProducts) {
  add_product({.barcode = "S1", .name = "Sugar", .stock = 10, .cost = 5});
  add_supplier("Ali", 0.0);
  ASSERT_TRUE(save({line("S1", "Sugar", 2.5, 6)}, "Ali", "").saved);
  EXPECT_EQ(value("SELECT stock FROM products WHERE barcode='S1'").toDouble(), 12.5);
  EXPECT_EQ(value("SELECT cost FROM products WHERE barcode='S1'").toDouble(), 6.0);
  EXPECT_EQ(value("SELECT carton_stock FROM products WHERE barcode='S1'").toDouble(), 0.0);
  // An empty paid amount is 0: the whole bill is owed.
  EXPECT_EQ(value("SELECT remaining_debt FROM purchase_receipts").toDouble(), 15.0);
  EXPECT_EQ(value("SELECT debt FROM suppliers").toDouble(), 15.0);
}

TEST_F(PurchaseStoreTest, SalePricesAndExpiryAreWrittenOnlyWhenTheLineCarriesThem) {
  add_product({.barcode = "A", .name = "A", .price = 50, .expiry = "2027-01-01"});
  add_product({.barcode = "B", .name = "B", .price = 70, .expiry = "2027-01-01"});
  add_supplier("Ali", 0.0);
  PurchaseLine priced = line("A", "A", 1, 10);
  priced.price = 55;
  priced.special = 54;
  priced.wholesale = 53;
  priced.semi = 52;
  priced.expiry_date = "2028-5-6";
  PurchaseLine photo = line("B", "B", 1, 20);  // four zero prices, no expiry
  ASSERT_TRUE(save({priced, photo}, "Ali", "0").saved);

  const auto a = conn().fetch_one(
      "SELECT price, price_special, price_wholesale, price_semi_wholesale, expiry_date "
      "FROM products WHERE barcode='A'");
  EXPECT_EQ(a->real(0), 55.0);
  EXPECT_EQ(a->real(1), 54.0);
  EXPECT_EQ(a->real(2), 53.0);
  EXPECT_EQ(a->real(3), 52.0);
  EXPECT_EQ(a->text(4), "2028-5-6");
  EXPECT_EQ(value("SELECT price FROM products WHERE barcode='B'").toDouble(), 70.0);
  EXPECT_EQ(value("SELECT expiry_date FROM products WHERE barcode='B'").toString(), "2027-01-01");
  EXPECT_EQ(value("SELECT cost FROM products WHERE barcode='B'").toDouble(), 20.0);
  EXPECT_TRUE(value("SELECT items_json FROM purchase_receipts")
                  .toString()
                  .contains("\"name\": \"B\", \"qty\": 1.0, \"cost\": 20.0, \"total\": 20.0, "
                            "\"unit_label\": \"Unit\", \"unit_factor\": 1, \"piece_cost\": 20.0, "
                            "\"price\": 0.0"));
}

TEST_F(PurchaseStoreTest, AnUnlinkedLineCountsEverywhereButChangesNoProduct) {
  add_product({.barcode = "A", .name = "A", .stock = 1});
  add_supplier("Ali", 10.0);
  const QString before = value("SELECT last_updated FROM products").toString();
  const auto r = save({line("", "Mystery # | box", 2, 5)}, "Ali", "0");
  ASSERT_TRUE(r.saved);
  EXPECT_EQ(value("SELECT stock FROM products").toDouble(), 1.0);
  EXPECT_EQ(value("SELECT last_updated FROM products").toString(), before);
  EXPECT_EQ(r.saved->note, "10.0|0.0|20.0|Mystery # | box#2.0#5.0#10.0");
  EXPECT_EQ(value("SELECT debt FROM suppliers").toDouble(), 20.0);
}

TEST_F(PurchaseStoreTest, OneProductOnTwoLinesAddsBothAndKeepsTheLaterCost) {
  add_product({.barcode = "A", .name = "A", .unit = "علبة|6", .stock = 0});
  add_supplier("Ali", 0.0);
  PurchaseLine boxes = line("A", "A", 2, 60, 6, "علبة (6)");
  boxes.price = 15;
  PurchaseLine pieces = line("A", "A", 3, 11);
  pieces.price = 16;
  ASSERT_TRUE(save({boxes, pieces}, "Ali", "0").saved);
  EXPECT_EQ(value("SELECT stock FROM products").toDouble(), 15.0);
  EXPECT_EQ(value("SELECT cost FROM products").toDouble(), 11.0);
  EXPECT_EQ(value("SELECT price FROM products").toDouble(), 16.0);
}

TEST_F(PurchaseStoreTest, DebtFollowsTheSupplierRowOrItsAbsence) {
  struct Case {
    const char* name;
    QVariant stored_debt;  // invalid: no supplier row
    const char* paid;
    double total;
    const char* note_start;
    double balance_after;
    double remaining;
  };
  const Case cases[] = {
      {"overpayment", 100.0, "200", 50, "100.0|200.0|-50.0|", -50, -150},
      {"NULL debt", QVariant(QMetaType(QMetaType::Double)), "10", 50, "0.0|10.0|40.0|", 40, 40},
      {"unknown supplier", QVariant(), "10", 50, "0|10.0|40.0|", 40, 40},
      {"Arabic-Indic digits", 0.0, "٢٠", 50, "0.0|20.0|30.0|", 30, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    add_product({.barcode = "A", .name = "A"});
    if (c.stored_debt.isValid()) add_supplier("Ali", c.stored_debt);
    const auto r = save({line("A", "A", 1, c.total)}, "Ali", c.paid);
    ASSERT_TRUE(r.saved);
    EXPECT_TRUE(r.saved->note.startsWith(c.note_start)) << r.saved->note.toStdString();
    EXPECT_EQ(value("SELECT balance_after FROM supplier_transactions").toDouble(), c.balance_after);
    EXPECT_EQ(value("SELECT remaining_debt FROM purchase_receipts").toDouble(), c.remaining);
    EXPECT_EQ(value("SELECT COUNT(*) FROM suppliers").toInt(), c.stored_debt.isValid() ? 1 : 0);
    if (c.stored_debt.isValid()) {
      EXPECT_EQ(value("SELECT debt FROM suppliers").toDouble(), c.balance_after);
    }
  }
}

TEST_F(PurchaseStoreTest, TheChosenSupplierIsReadByIdElseByTheTrimmedName) {
  add_product({.barcode = "A", .name = "A"});
  const qint64 ali = add_supplier("Ali", 10.0);
  add_supplier("Ali Baba", 50.0);
  // Chosen from the list: the id decides, whatever the field shows now.
  ASSERT_TRUE(save({line("A", "A", 1, 5)}, "Ali", "0", ali).saved);
  EXPECT_EQ(value("SELECT debt FROM suppliers WHERE id=?", {ali}).toDouble(), 15.0);
  // Typed: the exact name after trimming.
  const auto typed = save({line("A", "A", 1, 5)}, "  Ali Baba ", "0");
  ASSERT_TRUE(typed.saved);
  EXPECT_EQ(typed.saved->supplier_name, "Ali Baba");
  EXPECT_EQ(value("SELECT debt FROM suppliers WHERE name='Ali Baba'").toDouble(), 55.0);
}

TEST_F(PurchaseStoreTest, RefusalsWriteNothing) {
  add_product({.barcode = "A", .name = "A", .stock = 3});
  add_product({.barcode = "B", .name = "B", .stock = 3});
  add_supplier("Ali", 10.0);
  struct Case {
    QList<PurchaseLine> lines;
    const char* supplier;
    const char* paid;
    PurchaseRefusal refusal;
  };
  const Case cases[] = {
      {{}, "", "0", PurchaseRefusal::EmptyList},
      {{line("A", "A", 1, 1)}, "   ", "0", PurchaseRefusal::NoSupplier},
      {{line("A", "A", 1, 1)}, "Ali", "abc", PurchaseRefusal::InvalidPaid},
      {{line("A", "A", 1, 1)}, "Ali", "-5", PurchaseRefusal::InvalidPaid},
      {{line("A", "A", 1, 1)}, "Ali", "1,000", PurchaseRefusal::InvalidPaid},
      {{line("A", "A", 1, 1), line("GONE", "Vanished", 1, 1)},
       "Ali",
       "0",
       PurchaseRefusal::ProductGone},
  };
  const QString before = snapshot();
  for (const Case& c : cases) {
    const auto r = save(c.lines, c.supplier, c.paid);
    ASSERT_TRUE(r.refusal);
    EXPECT_EQ(*r.refusal, c.refusal);
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(snapshot(), before);
  }
  const auto gone = save({line("A", "A", 1, 1), line("GONE", "Vanished", 1, 1)}, "Ali", "0");
  EXPECT_EQ(gone.line_index, 1);
  EXPECT_EQ(gone.line_name, "Vanished");
}

TEST_F(PurchaseStoreTest, AFailureAtAnyStatementLeavesNothing) {
  add_product({.barcode = "A", .name = "A", .stock = 3});
  add_product({.barcode = "B", .name = "B", .stock = 3});
  add_supplier("Ali", 10.0);
  const char* triggers[] = {
      "CREATE TRIGGER fail BEFORE UPDATE ON products WHEN new.barcode = 'B' "
      "BEGIN SELECT RAISE(ABORT, 'injected'); END",
      "CREATE TRIGGER fail BEFORE UPDATE ON suppliers BEGIN SELECT RAISE(ABORT, 'injected'); END",
      "CREATE TRIGGER fail BEFORE INSERT ON purchase_receipts "
      "BEGIN SELECT RAISE(ABORT, 'injected'); END",
      "CREATE TRIGGER fail BEFORE INSERT ON supplier_transactions "
      "BEGIN SELECT RAISE(ABORT, 'injected'); END",
      "CREATE TRIGGER fail BEFORE INSERT ON activity_log "
      "BEGIN SELECT RAISE(ABORT, 'injected'); END",
  };
  const QString before = snapshot();
  for (const char* trigger : triggers) {
    SCOPED_TRACE(trigger);
    {
      auto c = conn();
      c.execute_script(QString::fromUtf8(trigger));
    }
    EXPECT_THROW(save({line("A", "A", 1, 1), line("B", "B", 2, 1)}, "Ali", "0"), db::DbError);
    EXPECT_EQ(snapshot(), before);
    auto c = conn();
    c.execute_script("DROP TRIGGER fail");
  }
}

TEST(PurchaseFiguresTest, PreviewCountsAnUnreadablePaidAmountAsZero) {
  EXPECT_EQ(preview_new_debt(100, 720, "500"), 320);
  EXPECT_EQ(preview_new_debt(100, 720, ""), 820);
  EXPECT_EQ(preview_new_debt(100, 720, "abc"), 820);
  EXPECT_DOUBLE_EQ(purchase_total({test::line("", "x", 2, 2.5), test::line("", "y", 1, 0.1)}), 5.1);
}

}  // namespace
}  // namespace pos::inventory
