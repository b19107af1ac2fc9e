// Correcting and deleting a saved sale: stock, the customer's debt and the sale's debt snapshot
// move by exactly the differences, or nothing moves at all.
#include "sales/logic/sale_correction.h"

#include <gtest/gtest.h>

#include "core/db.h"
#include "support/language_guard.h"
#include "support/temp_program_dir.h"

namespace pos::sales {
namespace {

// Goes back to connect_db on every call, so the helpers below look at stored data and not at state
// left in a test's own connection. save_sale_correction and delete_sale are given this function
// itself, not a connection.
db::Connection conn() { return connect_db(); }
// Commits before it returns, because the code under test and the readers below come in through
// other connections and would not see an open transaction.
void run(const QString& sql, const db::Params& p = {}) {
  auto c = conn();
  c.execute(sql, p);
  c.commit();
}
// Stock is counted in pieces, also for a product sold by the carton.
double stock(const QString& barcode) {
  return conn().scalar("SELECT stock FROM products WHERE barcode = ?", {barcode}).toDouble();
}
double debt(const QString& name) {
  return conn().scalar("SELECT debt FROM customers WHERE name = ?", {name}).toDouble();
}

class SaleCorrectionTest : public ::testing::Test {
 protected:
  // C1 holds 12 pieces to a carton ('كرتون|12'), so its 120 pieces are 10 cartons. Ali's 600 is
  // the debt with the test's sale already in it.
  void SetUp() override {
    run("INSERT INTO products (barcode, name, stock, unit, can_sell_carton) VALUES "
        "('A1', 'Tea', 100, 'قطعة', 0), ('B1', 'Sugar', 100, 'قطعة', 0), "
        "('C1', 'Milk', 120, 'كرتون|12', 1)");
    run("INSERT INTO customers (name, debt) VALUES ('Ali', 600)");
  }
  // Writes the sales row alone: no stock and no debt moves. The 100 pieces and the debt of 600
  // from SetUp therefore stand for the state after the sale, and every expected figure is that
  // state plus the correction's difference. The default debt_after equals Ali's debt for the same
  // reason.
  qint64 sale(const QString& customer, const QString& items, double total, double paid,
              double remaining, const QVariant& debt_after = 600.0) {
    auto c = conn();
    c.execute(
        "INSERT INTO sales_transactions (customer_name, total_amount, paid_amount, "
        "remaining_debt, payment_method, items_detail, date, customer_debt_after, "
        "is_synced) VALUES (?, ?, ?, ?, 'نقد', ?, '2024-05-01 10:00:00', ?, 0)",
        {customer, total, paid, remaining, items, debt_after});
    // SQLite keeps the last row id per connection, so it has to be read from the one that did the
    // insert.
    const qint64 id = c.last_insert_rowid();
    c.commit();
    return id;
  }
  // EXPECT does not stop the test, so a failed load hands back an empty SaleForEdit instead of
  // dereferencing an empty optional. Tests that index into lines check the size first where it
  // matters.
  SaleForEdit load(qint64 id) {
    auto c = conn();
    const auto r = load_sale_for_edit(c, id);
    EXPECT_TRUE(r.sale);
    return r.sale ? *r.sale : SaleForEdit{};
  }
  // Every line shown as loaded, then the changes.
  static std::vector<LineEdit> as_loaded(const SaleForEdit& s) {
    // Carries the texts exactly as shown. An entry sent back with the same text counts as not
    // retyped, which lets the save keep the stored number behind it.
    std::vector<LineEdit> out;
    for (const auto& l : s.lines) out.push_back({l.id, l.qty_text, l.price_text});
    return out;
  }
  // The sale as opened travels with the edited lines: the save compares it with the stored row and
  // refuses if that row has changed. A loaded line missing from the list is a removal.
  CorrectionResult save(const SaleForEdit& s, std::vector<LineEdit> lines, const QString& paid) {
    return save_sale_correction(conn, {s, std::move(lines), paid, "Amina"});
  }
  // Constructed with the fixture, so it is in place before SetUp makes its first connection, and
  // it outlives the test body.
  pos::test::TempProgramDir dir;
};

TEST_F(SaleCorrectionTest, QuantitiesMoveStockByTheirChangeAndTheLineTextIsRewritten) {
  const qint64 id = sale("Ali", "Tea#5#10#50#A1 | Sugar#2#3#6#B1 | Salt#1#2#2", 58, 58, 0);
  SaleForEdit s = load(id);
  ASSERT_EQ(s.lines.size(), 3u);
  auto lines = as_loaded(s);
  lines[0].qty_text = "3";  // 5 -> 3: two back in stock
  lines[1].qty_text = "4";  // 2 -> 4: two more out
  lines[2].price_text = "0.7";
  lines[2].qty_text = "3";  // no such product: the line moves no stock
  // The 58 paid is now more than the new total of 44.1, and the correction is still accepted.
  const auto r = save(s, lines, "58");
  ASSERT_FALSE(r.refusal);
  EXPECT_EQ(stock("A1"), 102);
  EXPECT_EQ(stock("B1"), 98);
  // Quantity, price and total are written as plain doubles with at least one decimal. 3 x 0.7 is
  // stored unrounded as 2.0999999999999996, and Salt, which has no barcode, ends in a bare '#'.
  EXPECT_EQ(conn().scalar("SELECT items_detail FROM sales_transactions").toString(),
            "Tea#3.0#10.0#30.0#A1 | Sugar#4.0#3.0#12.0#B1 | Salt#3.0#0.7#2.0999999999999996#");
  EXPECT_DOUBLE_EQ(r.new_total, 30 + 12 + 2.0999999999999996);
  EXPECT_EQ(conn().scalar("SELECT is_synced FROM products WHERE barcode='A1'").toInt(), 0);
}

TEST_F(SaleCorrectionTest, AnUntouchedEntryKeepsItsStoredNumberAndOldRecordsFindTheirProduct) {
  const qint64 id = sale("Ali", "Tea#2#10.005#20.01", 20.01, 20.01, 0);
  SaleForEdit s = load(id);
  ASSERT_EQ(s.lines.size(), 1u);
  EXPECT_EQ(s.lines[0].price_text, "10.01");  // shown rounded to the decimals
  ASSERT_FALSE(save(s, as_loaded(s), "20.01").refusal);
  // The price was not retyped: the stored 10.005 stays, the old record gains its barcode.
  EXPECT_EQ(conn().scalar("SELECT items_detail FROM sales_transactions").toString(),
            "Tea#2.0#10.005#20.01#A1");
  EXPECT_EQ(stock("A1"), 100);
}

TEST_F(SaleCorrectionTest, TheDebtAndTheSalesSnapshotMoveTogether) {
  const qint64 id = sale("Ali", "Tea#100#10#1000#A1", 1000, 400, 600);
  SaleForEdit s = load(id);
  auto lines = as_loaded(s);
  // 100 -> 80 at a price of 10 lowers the total from 1000 to 800. With 400 still paid, the unpaid
  // part falls from 600 to 400, and the same 200 comes off both Ali's debt and
  // customer_debt_after.
  lines[0].qty_text = "80";
  ASSERT_FALSE(save(s, lines, "400").refusal);
  EXPECT_EQ(debt("Ali"), 400);
  const auto row = conn().fetch_one(
      "SELECT total_amount, paid_amount, remaining_debt, customer_debt_after FROM "
      "sales_transactions");
  EXPECT_EQ((*row)[0].toDouble(), 800);
  EXPECT_EQ((*row)[2].toDouble(), 400);
  EXPECT_EQ((*row)[3].toDouble(), 400);
  const auto log = conn().fetch_one(
      "SELECT action_type, entity_type, entity_name, details FROM "
      "activity_log");
  EXPECT_EQ((*log)[0].toString(), "تعديل");
  EXPECT_EQ((*log)[1].toString(), "فاتورة بيع");
  EXPECT_EQ((*log)[3].toString(), QString("تعديل فاتورة بيع #%1 للعميل: Ali").arg(id));
}

TEST_F(SaleCorrectionTest, RefusalsLeaveEverythingAsItWas) {
  const qint64 id = sale("Ali", "Tea#5#10#50#A1 | Sugar#2#3#6#B1 | Milk#1#5#5#C1", 61, 0, 61);
  SaleForEdit s = load(id);
  // A nullptr leaves that entry as loaded. The comma case shows that "1,5" is not read as 1.5, and
  // an empty quantity is refused as not positive, not as unreadable.
  const struct {
    const char* what;
    int line;
    const char* qty;
    const char* price;
    const char* paid;
    CorrectionRefusal refusal;
  } cases[] = {
      {"letters", 2, "abc", nullptr, "0", CorrectionRefusal::InvalidValue},
      {"comma", 2, "1,5", nullptr, "0", CorrectionRefusal::InvalidValue},
      {"empty", 2, "", nullptr, "0", CorrectionRefusal::NonPositiveQty},
      {"negative", 2, "-1", nullptr, "0", CorrectionRefusal::NonPositiveQty},
      {"bad price", 2, nullptr, "x", "0", CorrectionRefusal::InvalidValue},
      {"paid letters", 0, nullptr, nullptr, "abc", CorrectionRefusal::InvalidPaid},
      {"paid negative", 0, nullptr, nullptr, "-5", CorrectionRefusal::InvalidPaid},
  };
  for (const auto& c : cases) {
    auto lines = as_loaded(s);
    // 5 -> 1 would put four pieces of A1 back. Stock still at 100 shows that a valid earlier line
    // is not applied when a later line or the paid amount is refused.
    lines[0].qty_text = "1";  // a change before the refused line
    if (c.qty) lines[c.line].qty_text = c.qty;
    if (c.price) lines[c.line].price_text = c.price;
    const auto r = save(s, lines, c.paid);
    EXPECT_EQ(r.refusal, c.refusal) << c.what;
    EXPECT_EQ(stock("A1"), 100) << c.what;
    EXPECT_EQ(debt("Ali"), 600) << c.what;
  }
  // The sale changed since the editor opened it.
  run("UPDATE sales_transactions SET remaining_debt = 1");
  // Only remaining_debt differs from what s holds, and that is enough to stop both a save and a
  // deletion.
  EXPECT_EQ(save(s, as_loaded(s), "0").refusal, CorrectionRefusal::ChangedSinceOpened);
  EXPECT_EQ(delete_sale(conn, {s, ""}).refusal, CorrectionRefusal::ChangedSinceOpened);
  EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM activity_log").toInt(), 0);
}

// Each entry a number in range, the lines may still make a total no sale may hold: the
// correction is refused and nothing moves. A line of a negative price under a total of 0 or more
// (a discount) is a sale's own.
TEST_F(SaleCorrectionTest, ATotalNoSaleMayHoldIsRefused) {
  const qint64 id = sale("Ali", "Tea#5#10#50#A1 | Sugar#2#3#6#B1", 56, 0, 56);
  const SaleForEdit s = load(id);
  // Line totals with Sugar's 6 added: 5 x -20 + 6 = -94, and 1000000 x 10000000 = 1e13.
  const struct {
    const char* what;
    const char* qty;
    const char* price;
  } cases[] = {{"below zero", "5", "-20"}, {"beyond the amount cap", "1000000", "10000000"}};
  // Reads the whole row afresh, is_synced included, so a refused save may not even mark the sale
  // as changed.
  const auto row = [&] {
    return conn()
        .fetch_one(
            "SELECT total_amount, remaining_debt, items_detail, is_synced FROM "
            "sales_transactions WHERE id = ?",
            {id})
        ->values();
  };
  const QVariantList before = row();
  for (const auto& c : cases) {
    auto lines = as_loaded(s);
    lines[0].qty_text = c.qty;
    lines[0].price_text = c.price;
    EXPECT_EQ(save(s, lines, "0").refusal, CorrectionRefusal::InvalidFigures) << c.what;
    EXPECT_EQ(stock("A1"), 100) << c.what;
    EXPECT_EQ(debt("Ali"), 600) << c.what;
    EXPECT_EQ(row(), before) << c.what;
  }
  EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM activity_log").toInt(), 0);
  auto lines = as_loaded(s);
  // 5 x 10 + 2 x -2 = 46: the negative line passes because the total stays above 0.
  lines[1].price_text = "-2";
  const auto r = save(s, lines, "0");
  ASSERT_FALSE(r.refusal);
  EXPECT_EQ(r.new_total, 46);
}

TEST_F(SaleCorrectionTest, ReturnsBoundWhatACorrectionOrADeletionMayDo) {
  const qint64 id = sale("Ali", "Tea#5#10#50#A1 | Sugar#2#3#6#B1", 56, 56, 0);
  // Three of the five Tea are already returned. The row must exist before load, which brings the
  // count in as `returned`.
  run("INSERT INTO sales_returns (sale_id, product_name, quantity, price, total) VALUES (?, "
      "'Tea', 3, 10, 30)",
      {id});
  SaleForEdit s = load(id);
  EXPECT_EQ(s.lines[0].returned, 3);
  auto lines = as_loaded(s);
  lines[0].qty_text = "3";
  EXPECT_FALSE(save(s, lines, "56").refusal) << "down to what was returned";
  // The accepted save rewrote the row, so the old s would be out of date and could be refused as
  // ChangedSinceOpened before the rule on returns is reached.
  s = load(id);
  lines = as_loaded(s);
  lines[0].qty_text = "2";
  EXPECT_EQ(save(s, lines, "56").refusal, CorrectionRefusal::BelowReturned);
  // Only Sugar is passed, which removes the Tea line that has returns.
  EXPECT_EQ(save(s, {lines[1]}, "56").refusal, CorrectionRefusal::RemovedWithReturns);
  EXPECT_EQ(delete_sale(conn, {s, ""}).refusal, CorrectionRefusal::HasReturns);
}

TEST_F(SaleCorrectionTest, RemovedLinesAndCartonLinesGoBackInPieces) {
  const qint64 id = sale("نقدي عميل", "Milk (كرتون)#2#60#120#C1 | Tea#3#10#30#A1", 150, 0, 150);
  SaleForEdit s = load(id);
  auto lines = as_loaded(s);
  lines[0].qty_text = "1";  // one carton back: 12 pieces
  // Tea is left out and so removed: its 3 pieces go back, 100 -> 103. Milk gives 120 + 12 = 132
  // pieces, and carton_stock follows as 132 / 12 = 11.
  ASSERT_FALSE(save(s, {lines[0]}, "0").refusal);
  EXPECT_EQ(stock("C1"), 132);
  EXPECT_EQ(conn().scalar("SELECT carton_stock FROM products WHERE barcode='C1'").toDouble(), 11);
  EXPECT_EQ(stock("A1"), 103);  // the removed line
  EXPECT_EQ(debt("Ali"), 600);  // "نقدي عميل" carries no debt
}

TEST_F(SaleCorrectionTest, DeletionReturnsStockLowersTheDebtAndLeavesATombstone) {
  const qint64 id = sale("Ali", "Tea#5#10#50#A1 | Sugar#2#3#6", 56, 0, 56);
  // Marks the sale as one the cloud holds; this is the condition for the row in deleted_records
  // checked below.
  run("UPDATE sales_transactions SET is_synced = 1 WHERE id = ?", {id});
  SaleForEdit s = load(id);
  ASSERT_FALSE(delete_sale(conn, {s, ""}).refusal);
  EXPECT_EQ(stock("A1"), 105);
  EXPECT_EQ(stock("B1"), 102);  // found by its exact name
  // 600 less the 56 this sale left unpaid.
  EXPECT_EQ(debt("Ali"), 544);
  EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM sales_transactions").toInt(), 0);
  const auto t = conn().fetch_one("SELECT table_name, remote_id FROM deleted_records");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->text(0), "sales_transactions");
  EXPECT_EQ(t->text(1), QString("st_%1").arg(id));
  EXPECT_EQ(conn().scalar("SELECT details FROM activity_log").toString(),
            QString("حذف فاتورة بيع #%1 للعميل: Ali").arg(id));
  // A sale the cloud never had leaves no mark.
  const qint64 local = sale("Ali", "Tea#1#10#10#A1", 10, 10, 0);
  // This sale keeps the is_synced of 0 that sale() writes, so the count stays at the one mark of
  // the first deletion.
  ASSERT_FALSE(delete_sale(conn, {load(local), ""}).refusal);
  EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM deleted_records").toInt(), 1);
}

TEST_F(SaleCorrectionTest, AnUnreadableStoredLineKeepsTheEditorClosed) {
  const qint64 id = sale("Ali", "Tea#abc#10#50#A1", 50, 50, 0);
  auto c = conn();
  // Calls load_sale_for_edit directly because the load helper expects a sale. The quantity "abc"
  // does not read, so the result names the line instead of offering a sale with that line missing.
  const auto r = load_sale_for_edit(c, id);
  EXPECT_FALSE(r.sale);
  ASSERT_TRUE(r.unreadable);
  EXPECT_EQ(r.unreadable->name, "Tea");
}

}  // namespace
}  // namespace pos::sales
