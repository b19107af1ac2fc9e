// Correcting recorded purchases and payments: what a deletion and an edit take out of stock and
// put back, how they move the supplier's debt and rewrite the rows, that every refusal leaves
// the whole database as it was, and the running balances rebuilt from the debts.
#include "suppliers/logic/purchase_corrections.h"

#include <gtest/gtest.h>

#include <functional>

#include "catalog/logic/product_catalog.h"
#include "core/db.h"
#include "suppliers/logic/supplier_writes.h"
#include "suppliers_fixture.h"
#include "support/log_failure.h"

namespace pos::suppliers {
namespace {

using test::LedgerSpec;

// Seeds a small supplier ledger in a temporary program folder, runs a correction on it and reads
// the tables back to check stock, debts, rewritten rows, the log and queued deletions. The tables
// of cases call fresh() before seeding, so no case sees the data of another. Editing tests go the
// way the editor does: load_purchase_for_edit first, then save_edit_purchase with the loaded
// purchase and the typed texts. Refusal tests may change the database between those two steps, and
// compare a text snapshot from just before the correction with one from after it.
const QString kNote = "1000|400|1200|A#3#100#300|B#2#150#300";

db::Connection open() { return connect_db(); }

class PurchaseCorrectionsTest : public test::SuppliersTest {
 protected:
  // A new empty program folder for the next case of a table.
  void fresh() {
    // Releasing the old folder first matters: a plain assignment would construct the new one while
    // the old one still existed and destroy the old one afterwards.
    dir.reset();
    dir = std::make_unique<test::TempProgramDir>();
  }
  void add_product(const QString& barcode, const QString& name, double stock, double cost = 1,
                   const QString& unit = "قطعة", bool cartons = false) {
    auto c = connect_db();
    // Products start as synced, so a correction that touches one and clears the flag is visible in
    // a snapshot.
    c.execute(
        "INSERT INTO products (barcode, name, stock, cost, unit, can_sell_carton, is_synced) "
        "VALUES (?, ?, ?, ?, ?, ?, 1)",
        {barcode, name, stock, cost, unit, cartons ? 1 : 0});
    c.commit();
  }
  void exec(const QString& sql, const db::Params& params = {}) {
    auto c = connect_db();
    c.execute(sql, params);
    c.commit();
  }
  double stock(const QString& barcode) {
    return value("SELECT stock FROM products WHERE barcode = ?", {barcode}).toDouble();
  }
  double cost(const QString& barcode) {
    return value("SELECT cost FROM products WHERE barcode = ?", {barcode}).toDouble();
  }
  double debt(const QString& name = "Karim") {
    return value("SELECT debt FROM suppliers WHERE name = ?", {name}).toDouble();
  }
  // A table name cannot be bound as a parameter, so it is joined into the statement; callers pass
  // fixed names.
  qint64 count(const QString& table) { return value("SELECT COUNT(*) FROM " + table).toLongLong(); }
  LedgerRow shown(qint64 id) {
    auto c = connect_db();
    // Builds the row as a ledger window would hold it, for deletions that compare the shown row
    // with the stored one. The id must exist, as the result is used unchecked.
    const auto r = c.fetch_one(
        "SELECT id, date, type, amount, note, balance_after, items_json FROM "
        "supplier_transactions WHERE id = ?",
        {id});
    return {r->integer(0), r->text(1), r->text(2), r->real(3), r->text(4), r->real(5), r->text(6)};
  }
  PurchaseForEdit loaded(qint64 id) {
    auto c = connect_db();
    auto r = load_purchase_for_edit(c, id);
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. After a
    // failed load the test goes on with an empty purchase.
    EXPECT_TRUE(r.purchase) << r.line.toStdString();
    return r.purchase.value_or(PurchaseForEdit{});
  }
  // Every row a correction may touch, as text.
  QString snapshot() {
    auto c = connect_db();
    QString out;
    // The log and the queued deletions are part of the picture, so a refusal that still logged
    // something or queued a deletion would be caught, not just one that moved stock or debt.
    for (const char* sql :
         {"SELECT barcode, stock, cost, carton_stock, last_updated, is_synced FROM products",
          "SELECT name, debt, is_synced FROM suppliers",
          "SELECT id, amount, note, items_json, balance_after, is_synced FROM "
          "supplier_transactions",
          "SELECT id, total_amount, paid_amount, remaining_debt, items_json, is_synced FROM "
          "purchase_receipts",
          "SELECT COUNT(*) FROM activity_log",
          "SELECT table_name, remote_id FROM deleted_records"}) {
      for (const db::Row& r : c.execute(sql)) {
        for (int i = 0; i < r.size(); ++i) out += r.text(i) + '|';
        out += '\n';
      }
    }
    return out;
  }
  // The purchase of the examples: A 3 x 100 and B 2 x 150, 400 paid on a debt of 1000.
  qint64 example_purchase(const QVariant& items = QVariant(), const QString& note = kNote) {
    // The note reads debt before, paid, debt after, then name#quantity#cost#total for each line.
    // The supplier's debt agrees with it: 1000 + 600 - 400 = 1200. Stocks of 10 are taken as
    // already including the purchase.
    add_supplier("Karim", 1200.0);
    add_product("a", "A", 10, 90);
    add_product("b", "B", 10, 140);
    return add_ledger({"Karim", "purchase", 600, "2026-01-01 10:00:00", note, items, 1200});
  }
};

// Deletion

TEST_F(PurchaseCorrectionsTest, DeletionTakesTheLinesOutOfStockAndTheUnpaidPartOffTheDebt) {
  struct Case {
    const char* what;
    double amount;
    QString note;
    QVariant items;
    double stock_a, stock_b, debt;
  };
  // The debt falls by amount minus paid: 1200 - (600 - 400) = 1000. A note with no paid field
  // counts as nothing paid, giving 600, and 900 paid on 600 gives 1200 + 300 = 1500. Stock falls
  // by pieces, so 2 cartons of 12 take A from 10 to -14; going below zero does not stop a
  // deletion.
  const Case cases[] = {
      {"note lines", 600, kNote, QVariant(), 7, 8, 1000},
      {"an empty list reads the note", 600, kNote, "[]", 7, 8, 1000},
      {"lines by barcode win over the note", 600, kNote,
       R"([{"barcode": "a", "name": "A", "qty": 2}, {"barcode": "b", "name": "B", "qty": 0}])", 8,
       10, 1000},
      {"cartons leave as pieces", 600, kNote,
       R"([{"barcode": "a", "name": "A", "qty": 2, "cost": 120.0, "unit_factor": 12}])", -14, 10,
       1000},
      {"a renamed product is found by its barcode", 600, kNote,
       R"([{"barcode": "b", "name": "Old B", "qty": "3"}])", 10, 7, 1000},
      {"an old line names a product gone: nothing moves", 600, "0|0|0|Gone#3#1#3", QVariant(), 10,
       10, 600},
      {"a note of one field: all unpaid", 600, "junk", QVariant(), 10, 10, 600},
      {"paid beyond the total raises the debt", 600, "0|900|0|A#1#600#600", QVariant(), 9, 10,
       1500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    add_supplier("Karim", 1200.0);
    add_product("a", "A", 10);
    add_product("b", "B", 10);
    const qint64 id =
        add_ledger({"Karim", "purchase", c.amount, "2026-01-01 10:00:00", c.note, c.items, 1200});
    const auto r = delete_purchase_invoice(open, {shown(id), "Sara"});
    ASSERT_FALSE(r.refusal) << c.what;
    EXPECT_EQ(stock("a"), c.stock_a);
    EXPECT_EQ(stock("b"), c.stock_b);
    EXPECT_EQ(debt(), c.debt);
    EXPECT_EQ(count("supplier_transactions"), 0);
    // The supplier's flag stays set although its debt has just moved; the other tests of corrected
    // debts expect the same.
    EXPECT_EQ(value("SELECT is_synced FROM suppliers").toInt(), 1);
    EXPECT_EQ(value("SELECT details FROM activity_log").toString(),
              "حذف فاتورة شراء من المورد: Karim");
  }
}

TEST_F(PurchaseCorrectionsTest, AnOldLineWithoutABarcodeMovesTheProductTheCatalogueGivesIt) {
  const struct {
    const char* line;
    const char* moved;
  } cases[] = {
      {"A#3#1#3", "a2"},          // the last product of its name
      {"A (كرتون)#3#1#3", "a2"},  // its name without the unit
      {"Gone#3#1#3", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    fresh();
    add_supplier("Karim", 1200.0);
    add_product("a1", "A", 10);
    add_product("a2", "A", 10);
    const QString line = QString::fromUtf8(c.line);
    const qint64 id = add_ledger(
        {"Karim", "purchase", 3, "2026-01-01 10:00:00", "0|0|0|" + line, QVariant(), 1200});
    ASSERT_FALSE(delete_purchase_invoice(open, {shown(id), "Sara"}).refusal);
    auto conn = connect_db();
    // Asks the catalogue for the text before the first #, so the test fails if deletion and
    // catalogue ever pick different products for the same name.
    const catalog::ProductCatalog catalogue(conn);
    const catalog::ProductEntry* product =
        catalogue.find(line.section('#', 0, 0).toStdString(), {});
    // No product found is compared as an empty barcode, which the line named Gone expects.
    EXPECT_EQ(product ? product->barcode : std::string(), c.moved ? c.moved : "")
        << "the catalogue's product";
    for (const char* barcode : {"a1", "a2"}) {
      const bool moved = c.moved && std::string(c.moved) == barcode;
      // Both products are called A, so checking the two stocks shows that 3 pieces left a2 and
      // none left a1.
      EXPECT_EQ(stock(barcode), moved ? 7 : 10) << barcode;
    }
  }
}

TEST_F(PurchaseCorrectionsTest, CartonCountFollowsThePiecesTakenOut) {
  add_supplier("Karim", 0.0);
  // The unit text carries the pieces per carton after the bar. Two cartons of 12 leave 48 - 24 =
  // 24 pieces, and the carton count must follow to 24 / 12 = 2.
  add_product("a", "A", 48, 10, "كرتون|12", true);
  const qint64 id = add_ledger({"Karim", "purchase", 240, "2026-01-01 10:00:00", "0|0|240",
                                R"([{"barcode": "a", "name": "A", "qty": 2, "unit_factor": 12}])"});
  ASSERT_FALSE(delete_purchase_invoice(open, {shown(id), {}}).refusal);
  EXPECT_EQ(stock("a"), 24);
  EXPECT_EQ(value("SELECT carton_stock FROM products").toDouble(), 2);
}

TEST_F(PurchaseCorrectionsTest, DeletionRemovesOnlyThePairedReceiptAndQueuesWhatTheCloudKnows) {
  struct Case {
    const char* what;
    bool paired_by_id;
    int same_day_receipts;
    QString receipt_remote, ledger_remote;
    int receipts_left;
    QString tombstone;  // "table:id", empty for none
  };
  // A receipt paired by id is the one removed. Without a pairing, a receipt of the same date goes
  // if it is the single one; with two the choice is open and both stay. The queued deletion names
  // the removed receipt's remote id, or the ledger row's own when there is no receipt, and nothing
  // is queued when neither has one.
  const Case cases[] = {
      {"paired by id, another of that day stays", true, 2, "r 7/x", "", 1,
       "purchase_receipts:r 7/x"},
      {"the one receipt of that day", false, 1, "", "", 0, ""},
      {"two of that day and no pairing: both stay", false, 2, "r1", "", 2, ""},
      {"a phone purchase has no receipt", false, 0, "", "tx9", 0, "supplier_transactions:tx9"},
      {"the receipt's id wins over the row's", true, 1, "r2", "tx2", 0, "purchase_receipts:r2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    add_supplier("Karim", 600.0);
    const qint64 id =
        add_ledger({"Karim", "purchase", 600, "2026-01-01 10:00:00", "0|0|600", QVariant(), 600});
    qint64 first = 0;
    for (int i = 0; i < c.same_day_receipts; ++i) {
      const qint64 r = add_receipt("Karim", "2026-01-01 10:00:00");
      // The first receipt is the one that gets the remote id and, in the paired cases, the link
      // from the ledger row.
      if (i == 0) first = r;
    }
    if (first)
      exec("UPDATE purchase_receipts SET remote_id = ? WHERE id = ?", {c.receipt_remote, first});
    if (c.paired_by_id) exec("UPDATE supplier_transactions SET receipt_id = ?", {first});
    exec("UPDATE supplier_transactions SET remote_id = ?", {c.ledger_remote});
    const auto r = delete_purchase_invoice(open, {shown(id), {}});
    ASSERT_FALSE(r.refusal);
    EXPECT_EQ(count("purchase_receipts"), c.receipts_left);
    if (c.paired_by_id) {
      // The count alone would also pass if the wrong receipt of that day had been removed.
      EXPECT_FALSE(value("SELECT 1 FROM purchase_receipts WHERE id = ?", {first}).isValid());
    }
    auto conn = connect_db();
    const auto t = conn.fetch_one("SELECT table_name || ':' || remote_id FROM deleted_records");
    EXPECT_EQ(t ? t->text(0) : QString(), c.tombstone);
    // The notice and the queued row must agree: a tombstone is reported exactly when one is
    // expected in the table.
    EXPECT_EQ(r.notice == CloudNotice::Tombstone, !c.tombstone.isEmpty());
  }
}

// Editing

struct EditCase {
  const char* what;
  // A function rather than a ready request, because the request has to carry the purchase loaded
  // from the database of its own case.
  std::function<PurchaseEditRequest(const PurchaseForEdit&)> edit;
  double stock_a, stock_b, debt;
  QString note;
  QString items;  // empty: not checked
  // Product C starts at 0 and one case adds it, so the others can leave this out.
  double stock_c = 0;
};

TEST_F(PurchaseCorrectionsTest, SavedEditMovesStockDebtAndRewritesTheRows) {
  // Stands for a line the user left alone: its index ties it to the loaded line, and its stored
  // quantity and cost return as the text the entry would show.
  const auto keep = [](const PurchaseForEdit& p, size_t i) {
    return EditedLine{i, entry_text(p.lines[i].line.qty), entry_text(p.lines[i].line.cost), {}, {}};
  };
  // In each case the old purchase is undone and the new one applied: the debt becomes 1200 - (600
  // - 400) + (new total - new paid). The debt before the purchase, 1000, is kept in the rewritten
  // note.
  const EditCase cases[] = {
      {"A raised to 4, paid 500",
       [&](const PurchaseForEdit& p) {
         // A goes 10 - 3 + 4 = 11. The total is 400 + 300 = 700, and with 500 paid the debt is
         // 1000 + 200 = 1200.
         return PurchaseEditRequest{p, {{0, "4", "100.00", {}, {}}, keep(p, 1)}, "500", "Sara"};
       },
       11, 10, 1200, "1000.0|500.0|1200.0|A#4.0#100.0#400.0|B#2.0#150.0#300.0",
       R"([{"name": "A", "qty": 4.0, "cost": 100.0, "total": 400.0}, )"
       R"({"name": "B", "qty": 2.0, "cost": 150.0, "total": 300.0}])"},
      {"paid 300 instead",
       [&](const PurchaseForEdit& p) {
         // Spaces around the paid amount are ignored. The lines are unchanged, so stock stays and
         // the debt alone moves, to 1000 + 600 - 300.
         return PurchaseEditRequest{p, {keep(p, 0), keep(p, 1)}, " 300 ", "Sara"};
       },
       10, 10, 1300, "1000.0|300.0|1300.0|A#3.0#100.0#300.0|B#2.0#150.0#300.0", ""},
      {"no lines left",
       [&](const PurchaseForEdit& p) {
         // Removing all lines is allowed: both products give back their pieces, the total is 0,
         // and the 400 paid still counts, leaving 600.
         return PurchaseEditRequest{p, {}, "400", "Sara"};
       },
       7, 8, 600, "1000.0|400.0|600.0|", "[]"},
      {"an added product by barcode",
       [&](const PurchaseForEdit& p) {
         // A line without an index is an added one, found by its barcode; the note takes the
         // product's name C and not the typed text. The paid amount is 400 in Arabic digits. 5 x
         // 20 adds 100, so the debt is 1000 + 700 - 400 = 1300.
         return PurchaseEditRequest{
             p, {keep(p, 0), keep(p, 1), {std::nullopt, "5", "20", "c", "typed"}}, "٤٠٠", "Sara"};
       },
       10, 10, 1300, "1000.0|400.0|1300.0|A#3.0#100.0#300.0|B#2.0#150.0#300.0|C#5.0#20.0#100.0", "",
       5},
      {"an emptied paid entry counts 0",
       [&](const PurchaseForEdit& p) {
         return PurchaseEditRequest{p, {keep(p, 0), keep(p, 1)}, "  ", "Sara"};
       },
       10, 10, 1600, "1000.0|0.0|1600.0|A#3.0#100.0#300.0|B#2.0#150.0#300.0", ""},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    const qint64 id = example_purchase();
    add_product("c", "C", 0, 18);
    // Shares the purchase's supplier and date, which is how the edit finds this receipt without a
    // pairing by id.
    const qint64 receipt = add_receipt("Karim", "2026-01-01 10:00:00");
    const auto r = save_edit_purchase(open, c.edit(loaded(id)));
    ASSERT_FALSE(r.refusal) << r.line.toStdString();
    EXPECT_EQ(stock("a"), c.stock_a);
    EXPECT_EQ(stock("b"), c.stock_b);
    EXPECT_EQ(stock("c"), c.stock_c);
    // Buying C at 20 replaces its cost of 18; in the cases that do not add it the old cost must
    // survive.
    EXPECT_EQ(cost("c"), c.stock_c ? 20 : 18);
    EXPECT_EQ(debt(), c.debt);
    EXPECT_EQ(value("SELECT note FROM supplier_transactions").toString(), c.note);
    const QString items = value("SELECT items_json FROM supplier_transactions").toString();
    if (!c.items.isEmpty()) {
      EXPECT_EQ(items, c.items);
    }
    // Ledger row and receipt hold the same list text, so the two cannot show different lines.
    EXPECT_EQ(value("SELECT items_json FROM purchase_receipts WHERE id = ?", {receipt}), items);
    EXPECT_EQ(value("SELECT is_synced FROM purchase_receipts").toInt(), 0);
    EXPECT_EQ(value("SELECT is_synced FROM supplier_transactions").toInt(), 0);
    EXPECT_EQ(value("SELECT is_synced FROM suppliers").toInt(), 1);
    // An edit moves the debt but leaves the stored running balance alone, even where the debt ends
    // at 600 or 1600.
    EXPECT_EQ(value("SELECT balance_after FROM supplier_transactions").toDouble(), 1200);
    EXPECT_EQ(r.notice, CloudNotice::PushReceipts);
  }
}

TEST_F(PurchaseCorrectionsTest, EditedLinesKeepTheirStoredKeysAndOnlyChangedCostsAreWritten) {
  add_supplier("Karim", 0.0);
  add_product("a", "Soda", 100, 9);
  add_product("b", "Tea", 100, 7);
  // Two shapes of stored line: Soda has a carton factor and extra keys, while Tea uses "price" and
  // "line_total" in place of "cost" and "total".
  const QString items =
      R"([{"barcode": "a", "name": "Soda", "qty": 2, "cost": 120.0, "total": 240.0, )"
      R"("unit_label": "كرتون", "unit_factor": 12, "piece_cost": 10.0, "price": 15.0, )"
      R"("expiry_date": "2027-01-01"}, )"
      R"({"name": "Tea old", "barcode": "b", "qty": 1, "price": 8, "line_total": 8}])";
  const qint64 id = add_ledger({"Karim", "purchase", 248, "2026-01-01 10:00:00", "0|0|248", items});
  const PurchaseForEdit p = loaded(id);
  ASSERT_EQ(p.lines.size(), 2u);
  // Soda: 3 cartons at a new cost; Tea as it was.
  const auto r = save_edit_purchase(
      open, {p, {{0, "3", "132", {}, {}}, {1, entry_text(1), entry_text(8), {}, {}}}, "0", {}});
  ASSERT_FALSE(r.refusal);
  EXPECT_EQ(stock("a"), 112);  // 24 out, 36 in
  EXPECT_EQ(cost("a"), 11);    // 132 over 12 pieces
  EXPECT_EQ(stock("b"), 100);
  EXPECT_EQ(cost("b"), 7);  // unchanged line: a later purchase's cost stays
  // Name, quantity, cost and total come first, then the stored keys that still apply. The piece
  // cost is worked out anew as 132 / 12 = 11, Soda keeps its price of 15, and Tea's "price" and
  // "line_total" are replaced by "cost" and "total".
  EXPECT_EQ(value("SELECT items_json FROM supplier_transactions").toString(),
            R"([{"name": "Soda", "qty": 3.0, "cost": 132.0, "total": 396.0, "barcode": "a", )"
            R"("unit_label": "كرتون", "unit_factor": 12, "piece_cost": 11.0, "price": 15.0, )"
            R"("expiry_date": "2027-01-01"}, )"
            R"({"name": "Tea old", "qty": 1.0, "cost": 8.0, "total": 8.0, "barcode": "b"}])");
  // The old 248 was unpaid and comes off; the new total, 396 + 8 = 404, goes on.
  EXPECT_EQ(debt(), 404 - 248);
}

TEST_F(PurchaseCorrectionsTest, PhonePurchaseEditIsReportedByTheRowsId) {
  const qint64 id = example_purchase();
  // A remote id on the ledger row with no receipt beside it makes the edit report the row itself,
  // where the cases with a receipt get PushReceipts.
  exec("UPDATE supplier_transactions SET remote_id = 'tx5'");
  const PurchaseForEdit p = loaded(id);
  const auto r =
      save_edit_purchase(open, {p, {{0, "3", "100", {}, {}}, {1, "2", "150", {}, {}}}, "400", {}});
  ASSERT_FALSE(r.refusal);
  EXPECT_EQ(r.notice, CloudNotice::LedgerRowChanged);
  EXPECT_EQ(r.remote_id, "tx5");
}

// Refusals

TEST_F(PurchaseCorrectionsTest, RefusalsChangeNothing) {
  struct Case {
    const char* what;
    QVariant items;
    QString note;
    std::function<void()> meanwhile;  // after the editor opened
    // Gets both the loaded purchase and the row id, since edits work from the first and deletions
    // from the second.
    std::function<CorrectionResult(const PurchaseForEdit&, qint64)> act;
    CorrectionRefusal refusal;
    // Names the line at fault, and is empty when the refusal concerns the whole purchase.
    QString line;
  };
  // B goes in as stored, so a refusal about a line can come from A's texts alone.
  const auto lines = [](const PurchaseForEdit&, const QString& a_qty, const QString& a_cost) {
    return std::vector<EditedLine>{{0, a_qty, a_cost, {}, {}}, {1, "2", "150", {}, {}}};
  };
  const auto del = [this](const PurchaseForEdit&, qint64 id) {
    // Reads the row at the moment of deletion, so it matches the stored one and the refusal must
    // have another cause.
    return delete_purchase_invoice(open, {shown(id), {}});
  };
  const Case cases[] = {
      {"paid abc",
       {},
       kNote,
       {},
       [&](const PurchaseForEdit& p, qint64) {
         return save_edit_purchase(open, {p, lines(p, "3", "100"), "abc", {}});
       },
       CorrectionRefusal::InvalidPaid,
       ""},
      {"a decimal comma",
       {},
       kNote,
       {},
       [&](const PurchaseForEdit& p, qint64) {
         // A comma is not taken as a decimal point; the whole edit is refused instead of 1,5 being
         // read as some other quantity.
         return save_edit_purchase(open, {p, lines(p, "1,5", "100"), "400", {}});
       },
       CorrectionRefusal::InvalidValue,
       "A"},
      {"a negative quantity",
       {},
       kNote,
       {},
       [&](const PurchaseForEdit& p, qint64) {
         // The text is a valid number, so it gets a refusal of its own and not InvalidValue.
         return save_edit_purchase(open, {p, lines(p, "-1", "100"), "400", {}});
       },
       CorrectionRefusal::NegativeQty,
       "A"},
      {"an added product gone",
       {},
       kNote,
       [this] { exec("DELETE FROM products WHERE barcode = 'c'"); },
       [&](const PurchaseForEdit& p, qint64) {
         auto l = lines(p, "3", "100");
         // C exists while the editor is open and is deleted before saving, so the barcode has to
         // be looked up again at that point.
         l.push_back({std::nullopt, "1", "5", "c", "C"});
         return save_edit_purchase(open, {p, l, "400", {}});
       },
       CorrectionRefusal::UnknownProduct,
       "C"},
      {"edit: changed since opened",
       {},
       kNote,
       [this] { exec("UPDATE supplier_transactions SET amount = 650"); },
       [&](const PurchaseForEdit& p, qint64) {
         // The request still carries the amount of 600 it was loaded with, while the row now says
         // 650.
         return save_edit_purchase(open, {p, lines(p, "3", "100"), "400", {}});
       },
       CorrectionRefusal::ChangedSinceOpened,
       ""},
      {"delete: changed since shown",
       {},
       kNote,
       [this] { exec("UPDATE supplier_transactions SET note = '0|0|0'"); },
       [&](const PurchaseForEdit&, qint64 id) {
         // The fresh read already has the changed note, so the old one is put back to imitate a
         // window that has not been refreshed.
         LedgerRow row = shown(id);
         row.note = kNote;
         return delete_purchase_invoice(open, {row, {}});
       },
       CorrectionRefusal::ChangedSinceOpened,
       ""},
      {"edit: no supplier",
       {},
       kNote,
       [this] { exec("DELETE FROM suppliers"); },
       [&](const PurchaseForEdit& p, qint64) {
         return save_edit_purchase(open, {p, lines(p, "3", "100"), "400", {}});
       },
       CorrectionRefusal::NoSupplier,
       ""},
      {"delete: no supplier",
       {},
       kNote,
       [this] { exec("DELETE FROM suppliers"); },
       del,
       CorrectionRefusal::NoSupplier,
       ""},
      {"delete: a quantity abc",
       R"([{"barcode": "a", "name": "A", "qty": 3}, )"
       R"({"barcode": "b", "name": "B", "qty": "abc"}])",
       kNote,
       {},
       del,
       CorrectionRefusal::UnreadableLine,
       "B"},
      {"delete: a two-part note record",
       {},
       "1000|400|1200|A#2|B#1#10#10",
       {},
       del,
       CorrectionRefusal::UnreadableLine,
       "A"},
      {"delete: lines that are no JSON",
       "[{",
       kNote,
       {},
       del,
       CorrectionRefusal::UnreadableLine,
       "#1"},
      {"delete: a unit factor that is a word",
       R"([{"barcode": "a", "name": "A", "qty": 3, )"
       R"("unit_factor": "box"}])",
       kNote,
       {},
       del,
       CorrectionRefusal::UnreadableLine,
       "A"},
  };
  // For unreadable lines the name is reported; text that is no JSON has no name to give, so its
  // position, #1, stands in.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    const qint64 id = example_purchase(c.items, c.note);
    add_product("c", "C", 0);
    add_receipt("Karim", "2026-01-01 10:00:00");
    PurchaseForEdit p;
    // The other cases have lines or notes that may not load, and they delete by id, so an empty
    // purchase is enough for them.
    if (c.items.isNull() && c.note == kNote) p = loaded(id);
    if (c.meanwhile) c.meanwhile();
    // Taken after the change made in between, so that change is not mistaken for an effect of the
    // refused correction.
    const QString before = snapshot();
    const auto r = c.act(p, id);
    ASSERT_TRUE(r.refusal) << c.what;
    EXPECT_EQ(*r.refusal, c.refusal);
    EXPECT_EQ(r.line, c.line);
    // Nothing may be half done: when B's quantity is unreadable, A's 3 pieces, though readable,
    // must still be in stock.
    EXPECT_EQ(snapshot(), before);
  }
}

TEST_F(PurchaseCorrectionsTest, EditorDoesNotOpenAPurchaseItCannotRead) {
  struct Case {
    const char* what;
    QVariant items;
    QString note;
    CorrectionRefusal refusal;
    QString line;
  };
  // The editor is stricter than deletion about the note: without a paid amount it refuses, even
  // with readable lines, whereas deletion counts that as all unpaid.
  const Case cases[] = {
      {"a quantity abc", R"([{"name": "A", "qty": 1}, {"name": "B", "qty": "abc"}])", kNote,
       CorrectionRefusal::UnreadableLine, "B"},
      {"a five-part record", {}, "1000|400|1200|A#B#1#1#1", CorrectionRefusal::UnreadableLine, "A"},
      {"a note without the paid amount", R"([{"name": "A", "qty": 1}])", "1000",
       CorrectionRefusal::UnreadableNote, ""},
      {"a debt before that is a word",
       {},
       "x|400|1200|A#3#100#300",
       CorrectionRefusal::UnreadableNote,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    const qint64 id = example_purchase(c.items, c.note);
    auto conn = connect_db();
    // Called directly because the loaded() helper would report a failure when no purchase comes
    // back.
    const auto r = load_purchase_for_edit(conn, id);
    EXPECT_FALSE(r.purchase);
    ASSERT_TRUE(r.refusal);
    EXPECT_EQ(*r.refusal, c.refusal);
    EXPECT_EQ(r.line, c.line);
  }
}

TEST_F(PurchaseCorrectionsTest, EditorLoadsWhatTheBillShows) {
  add_supplier("Karim", 0.0);
  const qint64 id = add_ledger(
      {"Karim", "purchase", 10, "2026-01-01 10:00:00", "5|2.5|12.5",
       R"([{"name": "A", "qty": "3", "cost": 0, "price": 12}, {"name": "B", "qty": 3, "cost": 2.5}])"});
  const PurchaseForEdit p = loaded(id);
  EXPECT_EQ(p.prev_debt, 5);
  EXPECT_EQ(p.old_paid, 2.5);
  ASSERT_EQ(p.lines.size(), 2u);
  // The quantity was stored as the text "3" and is read as a number.
  EXPECT_EQ(p.lines[0].line.qty, 3);
  EXPECT_EQ(p.lines[0].line.cost, 0);  // "cost" wins whenever present
  // No total is stored, so it is worked out as 3 x 2.5.
  EXPECT_EQ(p.lines[1].line.total, 7.5);
}

TEST_F(PurchaseCorrectionsTest, FailedLogRowFailsEveryCorrection) {
  const qint64 id = example_purchase();
  add_supplier("Pay", 0.0);
  const qint64 pay = add_ledger({"Pay", "سداد دين", 100, "2026-01-02 10:00:00", ""});
  const PurchaseForEdit p = loaded(id);
  const QString before = snapshot();
  // The data is seeded once for all kinds of log failure, so each failed call must leave the rows
  // fit for the next; a half-made change would also show in the final snapshot.
  for (const QString& kind : test::log_refusal_kinds()) {
    test::refuse_activity_log(kind);
    EXPECT_ANY_THROW(delete_purchase_invoice(open, {shown(id), {}})) << kind.toStdString();
    EXPECT_ANY_THROW(save_edit_purchase(open, {p, {}, "0", {}})) << kind.toStdString();
    EXPECT_ANY_THROW(edit_ledger_amount(open, {pay, 100, "50", {}})) << kind.toStdString();
  }
  test::allow_activity_log();
  // The log row belongs to the same all-or-nothing change: when it cannot be written, stock, debt
  // and ledger changes are undone too.
  EXPECT_EQ(snapshot(), before);
}

// The ledger row editor

TEST_F(PurchaseCorrectionsTest, CorrectedPaymentMovesTheDebtByTheDifference) {
  struct Case {
    QString typed;
    double debt;
  };
  // The debt moves against the payment: 500 - (1200 - 1000) = 300, and 800 gives 500 + 200 = 700.
  // A negative amount is accepted, -100 giving 500 + 1100 = 1600, and Arabic digits read the same
  // as Latin ones.
  const Case cases[] = {{"1200", 300}, {"800", 700}, {"1000", 500}, {"-100", 1600}, {"١٢٠٠", 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    fresh();
    add_supplier("Karim", 500.0);
    // A second supplier shows that the debt update is limited to the row's own.
    add_supplier("Other", 50.0);
    const qint64 id = add_ledger({"Karim", "سداد دين", 1000, "2026-01-01 10:00:00", "", {}, 77});
    const auto r = edit_ledger_amount(open, {id, 1000, c.typed, "Sara"});
    ASSERT_FALSE(r.refusal);
    EXPECT_EQ(debt(), c.debt);
    EXPECT_EQ(debt("Other"), 50);
    // 77 fits no debt in the table, so finding it again proves the stored balance was not
    // recalculated.
    EXPECT_EQ(value("SELECT balance_after FROM supplier_transactions").toDouble(), 77);
    EXPECT_EQ(value("SELECT is_synced FROM supplier_transactions").toInt(), 0);
    EXPECT_EQ(value("SELECT is_synced FROM suppliers WHERE name = 'Karim'").toInt(), 1);
    EXPECT_EQ(value("SELECT user_name FROM activity_log").toString(), "Sara#computer");
  }
}

TEST_F(PurchaseCorrectionsTest, LedgerRowEditorRefusalsChangeNothing) {
  struct Case {
    const char* what;
    QString typed;
    double shown;
    bool purchase;
    CorrectionRefusal refusal;
  };
  // The row holds 1000, so a shown amount of 999 counts as changed. A comma is refused rather than
  // dropped, and a number too large for a double is refused rather than stored as infinity.
  // Purchases are turned away because their amount has to agree with lines and receipt.
  const Case cases[] = {
      {"a thousands comma", "1,200", 1000, false, CorrectionRefusal::InvalidAmount},
      {"empty", "", 1000, false, CorrectionRefusal::InvalidAmount},
      {"beyond a double", "1e999", 1000, false, CorrectionRefusal::InvalidAmount},
      {"changed since opened", "900", 999, false, CorrectionRefusal::ChangedSinceOpened},
      {"a purchase row", "900", 1000, true, CorrectionRefusal::IsPurchase},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    add_supplier("Karim", 500.0);
    const qint64 id = add_ledger(
        {"Karim", c.purchase ? "purchase" : "payment", 1000, "2026-01-01 10:00:00", "0|0|0"});
    const QString before = snapshot();
    const auto r = edit_ledger_amount(open, {id, c.shown, c.typed, {}});
    ASSERT_TRUE(r.refusal);
    EXPECT_EQ(*r.refusal, c.refusal);
    EXPECT_EQ(snapshot(), before);
  }
  fresh();
  add_supplier("Karim", 500.0);
  const qint64 id = add_ledger({"Karim", "سداد دين", 1000, "2026-01-01 10:00:00", ""});
  const QString before = snapshot();
  // The table holds a single row, so the next id belongs to none.
  EXPECT_EQ(edit_ledger_amount(open, {id + 1, 1000, "5", {}}).refusal, CorrectionRefusal::NotFound);
  EXPECT_EQ(snapshot(), before);
  exec("DELETE FROM suppliers");
  // A second snapshot is needed because deleting the supplier changed the database on purpose.
  const QString no_supplier = snapshot();
  EXPECT_EQ(edit_ledger_amount(open, {id, 1000, "900", {}}).refusal, CorrectionRefusal::NoSupplier);
  EXPECT_EQ(snapshot(), no_supplier);
}

// Running balances

TEST_F(PurchaseCorrectionsTest, BalancesWalkBackFromTheDebt) {
  // The newest row gets the present debt, and each older one undoes the row after it: 500, then
  // 500 + 200 = 700 before the payment, then 700 - (1000 - 300) = 0 before the purchase. All rows
  // start at -1, a value the walk does not produce here, so a skipped row stands out.
  add_supplier("Karim", 500.0);
  add_supplier("Nul", QVariant());
  const qint64 oldest =
      add_ledger({"Karim", "purchase", 400, "2026-01-01 10:00:00", "400", {}, -1});
  const qint64 middle =
      add_ledger({"Karim", "شراء مشتريات", 1000, "2026-01-02 10:00:00", "0|300|700", {}, -1});
  const qint64 newest = add_ledger({"Karim", "سداد دين", 200, "2026-01-03 10:00:00", "", {}, -1});
  // A NULL debt and a NULL amount count as 0; a row of no supplier stays as it is.
  const qint64 nul = add_ledger({"Nul", "payment", 0, "2026-01-01 10:00:00", "", {}, -1});
  exec("UPDATE supplier_transactions SET amount = NULL WHERE id = ?", {nul});
  const qint64 nobody = add_ledger({"Nobody", "payment", 5, "2026-01-01 10:00:00", "", {}, -1});
  const qint64 same_date_newer =
      add_ledger({"Nul", "payment", 3, "2026-01-01 10:00:00", "", {}, -1});
  auto conn = connect_db();
  // Six rows exist and five are counted, because Nobody has no supplier row to start from.
  EXPECT_EQ(recalculate_all_balances(conn), 5);
  const auto balance = [&](qint64 id) {
    return value("SELECT balance_after FROM supplier_transactions WHERE id = ?", {id}).toDouble();
  };
  EXPECT_EQ(balance(newest), 500);
  EXPECT_EQ(balance(middle), 700);
  EXPECT_EQ(balance(oldest), 0);
  EXPECT_EQ(balance(same_date_newer), 0);  // the greater id is newer
  // The newer row of the same date holds the debt of 0, and undoing its payment of 3 gives 3 here.
  EXPECT_EQ(balance(nul), 3);
  EXPECT_EQ(balance(nobody), -1);
  // The debt is the starting point of the walk and must not be changed by it.
  EXPECT_EQ(debt(), 500);
}

}  // namespace
}  // namespace pos::suppliers
