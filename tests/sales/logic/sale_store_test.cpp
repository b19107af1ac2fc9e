// Saving a sale on a temporary database: stock for piece and carton lines, the sale row, the
// debt rules, the activity log, and the refusals that write nothing.
#include "sales/logic/sale_store.h"

#include <gtest/gtest.h>

#include "core/clock.h"
#include "core/db.h"
#include "core/translator.h"
#include "sales/logic/customer_lookup.h"
#include "sales/logic/sale_details.h"
#include "sales/logic/sold_lines.h"
#include "sales_fixture.h"
#include "support/log_failure.h"
#include "support/test_clock.h"

namespace pos::test {
namespace {

using sales::cart_line;
using sales::CartLine;
using sales::SaleRefusal;
using sales::SaleRequest;

// In parentheses after the product's name it marks a line sold by the carton; in a product's unit
// it stands before the number of pieces, as in "كرتون|12".
const QString kCarton = QStringLiteral("كرتون");
const QString kCash = QString::fromUtf8(sales::kCashCustomer);

// Each test starts with 100 pieces of Soda and of Milk, of which only Soda has a carton size, and
// with three customers who differ in debt, credit and limit. The expected figures in the tests are
// worked out from these.
class SaleStoreTest : public SalesTest {
 protected:
  void SetUp() override {
    SalesTest::SetUp();
    // Fixes the time that the tests expect as "2026-03-04 10:20:30" in the sale's date and the
    // product's last_updated. The pointer lets the clock start after SalesTest::SetUp and end
    // before SalesTest::TearDown.
    clock_ = std::make_unique<test::TestClock>(QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30)));
    add_product({.barcode = "111", .name = "Soda", .price = 10.0});
    add_product({.barcode = "222", .name = "Milk", .price = 5.0});
    auto conn = connect_db();
    // Has no WHERE on purpose of the figures below: both products start at 100 pieces and a carton
    // count of 0, whatever add_product stored.
    conn.execute("UPDATE products SET stock = 100, carton_stock = 0");
    conn.execute("UPDATE products SET unit = ?, can_sell_carton = 1 WHERE barcode = '111'",
                 {kCarton + "|12"});
    conn.commit();
    // The numbers are the debt and, last, the credit limit; the flag before the limit says whether
    // the customer may buy on credit. Ali owes 200 of at most 250, a limit of 0 means no limit,
    // and Closed may not have credit.
    add_customer("Ali", "0555", 200, "تجزئة", true, 250);
    add_customer("NoLimit", "0556", 30, "تجزئة", true, 0);
    add_customer("Closed", "0557", 0, "تجزئة", false, 0);
  }
  void TearDown() override {
    clock_.reset();
    SalesTest::TearDown();
  }
  std::unique_ptr<test::TestClock> clock_;

  static sales::SaveSaleResult save(const SaleRequest& r) {
    return sales::save_sale([] { return connect_db(); }, r);
  }
  // Reads through a new connection, so a test sees what the save committed and not something
  // pending.
  QVariant value(const QString& sql, const db::Params& params = {}) {
    auto conn = connect_db();
    return conn.scalar(sql, params);
  }
  double stock(const QString& barcode) {
    return value("SELECT stock FROM products WHERE barcode = ?", {barcode}).toDouble();
  }
  double debt(const QString& name) {
    return value("SELECT debt FROM customers WHERE name = ?", {name}).toDouble();
  }
  // A table name cannot be bound as a parameter, so it is joined into the SQL; the callers here
  // pass literals.
  int count(const QString& table) { return value("SELECT COUNT(*) FROM " + table).toInt(); }

  // Without `paid` the text is empty, which means paid in full and is not the same as "0". Credit
  // payment, due date and the limit's confirmation keep the defaults of SaleRequest unless a test
  // sets them.
  static SaleRequest request(const QString& customer, const QList<CartLine>& rows,
                             const QString& paid = {}) {
    SaleRequest r;
    r.lines = rows;
    r.customer = customer;
    r.payment_label = "نقد";
    r.paid_text = paid;
    r.employee_name = "Sara";
    r.employee_id = 7;
    return r;
  }
};

TEST_F(SaleStoreTest, ASaleRecordsTheDrawersOpenShift) {
  {
    // The closed shift goes in first and takes id 1, so the expected 2 shows that the sale picks
    // the open one.
    auto conn = connect_db();
    conn.execute("INSERT INTO shifts (employee_name, status) VALUES ('Ali', 'closed')");
    conn.execute("INSERT INTO shifts (employee_name, status) VALUES ('Ali', 'open')");
    conn.commit();
  }
  const auto saved = save(request(kCash, {cart_line("Soda", 1.0, 10.00, "111")}));
  ASSERT_TRUE(saved.sale);
  EXPECT_EQ(value("SELECT shift_id FROM sales_transactions WHERE id = ?", {saved.sale->id}).toInt(),
            2);
  {
    auto conn = connect_db();
    conn.execute("UPDATE shifts SET status = 'closed'");
    conn.commit();
  }
  // No shift is open now: the sale is still saved, with a NULL shift_id.
  const auto later = save(request(kCash, {cart_line("Soda", 1.0, 10.00, "111")}));
  EXPECT_TRUE(
      value("SELECT shift_id FROM sales_transactions WHERE id = ?", {later.sale->id}).isNull());
}

TEST_F(SaleStoreTest, StockFallsInPiecesForPieceAndCartonLines) {
  struct Case {
    CartLine row;
    double soda_after;
    double milk_after;
  };
  // Two cartons of Soda are 2 x 12 = 24 pieces, 100 -> 76. Milk has no carton size, so its carton
  // line takes one piece. The last two rows match no product: they move no stock, yet the sale is
  // accepted.
  const Case cases[] = {
      {cart_line("Soda", 2.0, 10.00, "111"), 98, 100},
      {cart_line("Soda (" + kCarton + ")", 2.0, 100.00, "111"), 76, 100},
      {cart_line("Milk (" + kCarton + ")", 1.0, 50.00, "222"), 100, 99},  // no carton size
      {cart_line("Flexy 0555", 1.0, 100.00, "FLEXY-0555-1"), 100, 100},
      {cart_line("Loose", 3.0, 1.00, ""), 100, 100},
  };
  for (const Case& c : cases) {
    {
      auto conn = connect_db();
      // Puts the stock back for each case but leaves carton_stock alone, which is why the check
      // after the loop sees the value of the carton line.
      conn.execute("UPDATE products SET stock = 100");
      conn.commit();
    }
    ASSERT_TRUE(save(request(kCash, {c.row})).sale) << c.row.line_name().toStdString();
    EXPECT_DOUBLE_EQ(stock("111"), c.soda_after) << c.row.line_name().toStdString();
    EXPECT_DOUBLE_EQ(stock("222"), c.milk_after) << c.row.line_name().toStdString();
  }
  // The carton count of a product sold by the carton follows its pieces (last moved by the
  // carton line, down to 76); others keep theirs.
  EXPECT_DOUBLE_EQ(value("SELECT carton_stock FROM products WHERE barcode='111'").toDouble(),
                   76.0 / 12);
  EXPECT_DOUBLE_EQ(value("SELECT carton_stock FROM products WHERE barcode='222'").toDouble(), 0);
  EXPECT_EQ(value("SELECT last_updated FROM products WHERE barcode='111'").toString(),
            "2026-03-04 10:20:30");
  EXPECT_EQ(value("SELECT is_synced FROM products WHERE barcode='111'").toInt(), 0);
}

TEST_F(SaleStoreTest, RowsHeldBackFromAHeldOrderEachLowerTheStock) {
  // Two lines of one barcode: 100 - 1 - 2 = 97. Had the second move started from the stock read
  // before the first, the result would be 98.
  ASSERT_TRUE(save(request(kCash, {cart_line("Soda", 1.0, 10.00, "111"),
                                   cart_line("Soda", 2.0, 10.00, "111")}))
                  .sale);
  EXPECT_DOUBLE_EQ(stock("111"), 97);
}

TEST_F(SaleStoreTest, SaleRowCarriesLinesEmployeePaymentAndDebtAfter) {
  SaleRequest r = request("Ali",
                          {cart_line("Soda (" + kCarton + ")", 1.0, 100.00, "111"),
                           cart_line("Milk", 2.0, 5.00, "222")},
                          "80");
  r.payment_label = "(دين) أجل";
  r.credit_payment = true;
  // The due date is stored without the outer spaces but otherwise as typed, with no zeros added:
  // "2026-2-3".
  r.due_date_text = " 2026-2-3 ";
  r.credit_limit_confirmed = true;
  const auto result = save(r);
  ASSERT_TRUE(result.sale);
  auto conn = connect_db();
  const auto row = conn.fetch_one(
      "SELECT customer_name, total_amount, paid_amount, remaining_debt, payment_method, "
      "items_detail, date, due_date, device_type, created_by_name, employee_id, is_synced, "
      "customer_debt_after FROM sales_transactions WHERE id = ?",
      {result.sale->id});
  ASSERT_TRUE(row);
  // 100 + 10 = 110, less 80 paid, leaves 30, and Ali's 200 becomes 230 in the last column. In
  // items_detail the quantities have one decimal and the amounts two.
  EXPECT_EQ(row->values(),
            (QVariantList{"Ali", 110.0, 80.0, 30.0, "(دين) أجل",
                          "Soda (" + kCarton + ")#1.0#100.00#100.00#111 | Milk#2.0#5.00#10.00#222",
                          "2026-03-04 10:20:30", "2026-2-3", "computer", "Sara", 7, 0, 230.0}));
}

// A leading U+FEFF is a character of the name or barcode like any other, not a mark to drop:
// the stored line reads back as it was sold, and its stock move finds its product.
TEST_F(SaleStoreTest, StoredLinesReadBackEveryCharacterOfNameAndBarcode) {
  // Built from the code unit because decoding UTF-8 text may drop a leading U+FEFF. The name below
  // starts with two of them, so losing just one would also show.
  const QString bom(QChar(0xFEFF));
  add_product({.barcode = bom + "333", .name = bom + bom + "Tea", .price = 4.0});
  {
    auto conn = connect_db();
    conn.execute("UPDATE products SET stock = 10 WHERE barcode = ?", {bom + "333"});
    conn.commit();
  }
  const auto result =
      save(request("Ali", {cart_line(bom + bom + "Tea", 2.0, 4.00, bom + "333")}, "8"));
  ASSERT_TRUE(result.sale);
  const QString stored =
      value("SELECT items_detail FROM sales_transactions WHERE id = ?", {result.sale->id})
          .toString();
  EXPECT_TRUE(stored.startsWith(bom + bom + "Tea#"));
  const auto lines = sales::sold_lines(stored, LineBars::spaced);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].name, bom + bom + "Tea");
  EXPECT_EQ(lines[0].barcode, bom + "333");
  EXPECT_DOUBLE_EQ(stock(bom + "333"), 8.0);
  auto conn = connect_db();
  // Reads the same row by the second path, the one behind the details card, which has to keep the
  // barcode whole as well.
  const auto details = sales::load_sale_details(conn, result.sale->id);
  ASSERT_TRUE(details);
  ASSERT_EQ(details->lines.size(), 1u);
  EXPECT_EQ(details->lines[0].barcode, bom + "333");
}

TEST_F(SaleStoreTest, WalkInCustomerPaysTheTotalAndKeepsNoDebt) {
  // The "30" typed as paid has no effect: this customer cannot owe, so the sale is stored as 100
  // paid and 0 unpaid.
  SaleRequest r = request(kCash, {cart_line("Soda", 10.0, 10.00, "111")}, "30");
  r.employee_name.clear();
  r.employee_id.reset();
  r.due_date_text = "2026-12-31";
  const auto result = save(r);
  ASSERT_TRUE(result.sale);
  EXPECT_DOUBLE_EQ(result.sale->paid, 100);
  EXPECT_DOUBLE_EQ(result.sale->unpaid, 0);
  auto conn = connect_db();
  const auto row = conn.fetch_one(
      "SELECT paid_amount, remaining_debt, due_date, customer_debt_after, created_by_name, "
      "employee_id FROM sales_transactions");
  // The due date given above is dropped, since nothing is left to pay, and the debt snapshot is
  // NULL, not 0. An empty employee name is stored as "موظف", with a NULL id.
  EXPECT_EQ(row->values(), (QVariantList{100.0, 0.0, QVariant(), QVariant(), "موظف", QVariant()}));
  // Built from the request and the save's result without a connection, so the two together must
  // hold everything the invoice shows.
  const printing::InvoiceSale sale = sales::invoice_sale(r, *result.sale);
  EXPECT_EQ(sale.id, QString::number(result.sale->id));
  EXPECT_DOUBLE_EQ(sale.totals.remaining, 0.0);
  ASSERT_EQ(sale.lines.size(), 1u);
  EXPECT_EQ(sale.lines[0].name, "Soda");
  EXPECT_DOUBLE_EQ(sale.lines[0].quantity, 10.0);
  EXPECT_DOUBLE_EQ(sale.lines[0].unit_price, 10.0);
  EXPECT_DOUBLE_EQ(sale.lines[0].line_total, 100.0);
  EXPECT_EQ(sale.lines[0].barcode, "111");
}

TEST_F(SaleStoreTest, DebtRules) {
  // An overpayment goes against the earlier debt and no further. NoLimit owes 30: 150 for a sale
  // of 100 is stored as 130 and clears the debt, while 110 takes it to 20. An empty field pays
  // all, "0" pays nothing, and a name without a customer row pays all whatever was typed.
  struct Case {
    const char* what;
    QString customer;
    QString paid;
    double total;
    double paid_stored;
    double unpaid;
    double debt_after;
  };
  // Line totals add up to `total`; previous debts: Ali 200 (limit 250), NoLimit 30.
  const Case cases[] = {
      {"part paid", "Ali", "30", 100, 30, 70, 270},
      {"empty paid field pays all", "Ali", "", 100, 100, 0, 200},
      {"overpayment clears earlier debt", "NoLimit", "150", 100, 130, 0, 0},
      {"overpayment within the debt", "NoLimit", "110", 100, 110, 0, 20},
      {"nothing paid, no limit", "NoLimit", "0", 100, 0, 100, 130},
      {"Arabic-Indic digits", "NoLimit", "١٠٠", 100, 100, 0, 30},
      {"unknown customer pays all", "Gone", "10", 100, 100, 0, 0},
  };
  for (const Case& c : cases) {
    {
      // Each saved sale may change the debt, so both customers go back to their starting figures
      // before the next case.
      auto conn = connect_db();
      conn.execute("UPDATE customers SET debt = 200 WHERE name = 'Ali'");
      conn.execute("UPDATE customers SET debt = 30 WHERE name = 'NoLimit'");
      conn.commit();
    }
    SaleRequest r = request(c.customer, {cart_line("Soda", 10.0, 10.00, "111")}, c.paid);
    // The part payment brings Ali to 270, over the limit of 250; without the confirmation the save
    // would answer with the question instead of a sale.
    r.credit_limit_confirmed = true;
    const auto result = save(r);
    ASSERT_TRUE(result.sale) << c.what;
    EXPECT_DOUBLE_EQ(result.sale->paid, c.paid_stored) << c.what;
    EXPECT_DOUBLE_EQ(result.sale->unpaid, c.unpaid) << c.what;
    EXPECT_DOUBLE_EQ(result.sale->debt_after, c.debt_after) << c.what;
    // "Gone" has no row in customers, so there is no stored debt to compare.
    if (c.customer != "Gone") {
      EXPECT_DOUBLE_EQ(debt(c.customer), c.debt_after) << c.what;
    }
    // Sales pile up over the loop, so the highest id is the one just saved.
    EXPECT_DOUBLE_EQ(
        value("SELECT paid_amount FROM sales_transactions ORDER BY id DESC LIMIT 1").toDouble(),
        c.paid_stored)
        << c.what;
  }
}

TEST_F(SaleStoreTest, RefusalsWriteNothing) {
  struct Case {
    const char* what;
    QString customer;
    QString paid;
    bool credit_payment;
    QString due_date;
    bool confirmed;
    std::optional<SaleRefusal> refusal;
  };
  // Each sale comes to 100. With 30 paid Ali would owe 270, over 250, so the due date and paid
  // amount cases set `confirmed`: the limit question then cannot be the answer in place of the
  // refusal they expect. "2026-2-30" has the accepted form but is no day of the calendar.
  const Case cases[] = {
      {"credit label for the walk-in customer", kCash, "", true, "", false,
       SaleRefusal::CreditNotAllowed},
      {"credit label for a closed account", "Closed", "", true, "", false,
       SaleRefusal::CreditNotAllowed},
      {"beyond the credit limit", "Ali", "30", false, "", false, SaleRefusal::CreditLimitQuestion},
      {"impossible due date", "Ali", "30", false, "2026-2-30", true, SaleRefusal::InvalidDueDate},
      {"due date in another form", "Ali", "30", false, "03/04/2026", true,
       SaleRefusal::InvalidDueDate},
      {"negative paid amount", "Ali", "-5", false, "", true, SaleRefusal::InvalidPaidAmount},
      {"paid text not a number", "Ali", "abc", false, "", true, SaleRefusal::InvalidPaidAmount},
  };
  for (const Case& c : cases) {
    SaleRequest r = request(c.customer, {cart_line("Soda", 10.0, 10.00, "111")}, c.paid);
    r.credit_payment = c.credit_payment;
    r.due_date_text = c.due_date;
    r.credit_limit_confirmed = c.confirmed;
    const auto result = save(r);
    EXPECT_EQ(result.refusal, c.refusal) << c.what;
    EXPECT_FALSE(result.sale) << c.what;
  }
  EXPECT_EQ(save(request(kCash, {})).refusal, SaleRefusal::EmptyCart);
  // Checked once after the loop, for all the cases together: a single write by any of them would
  // show here.
  EXPECT_EQ(count("sales_transactions"), 0);
  EXPECT_EQ(count("activity_log"), 0);
  EXPECT_DOUBLE_EQ(stock("111"), 100);
  EXPECT_DOUBLE_EQ(debt("Ali"), 200);
}

TEST_F(SaleStoreTest, AmountsBeyondTheLargestAreRefusedWithNothingWritten) {
  struct Case {
    const char* what;
    CartLine line;
    QString paid;
  };
  // A quantity of 1e308 at price 0 totals 0, so only the check of the quantity itself can refuse
  // it. In the third case it is the product, 1e6 x 1e7 = 1e13, that goes over.
  const Case cases[] = {
      {"price 1e308", cart_line("Soda", 1.0, 1e308, "111"), "0"},
      {"quantity 1e308", cart_line("Soda", 1e308, 0.0, "111"), "0"},
      {"total beyond the largest", cart_line("Soda", 1e6, 1e7, "111"), "0"},
      {"paid beyond the largest", cart_line("Soda", 1.0, 10.0, "111"), "1e308"},
  };
  for (const Case& c : cases) {
    // NoLimit has no credit limit, so even an unpaid sale here cannot be stopped by the limit
    // question.
    const auto result = save(request("NoLimit", {c.line}, c.paid));
    EXPECT_TRUE(result.refusal) << c.what;
    EXPECT_FALSE(result.sale) << c.what;
  }
  EXPECT_EQ(count("sales_transactions"), 0);
  EXPECT_DOUBLE_EQ(stock("111"), 100);
  EXPECT_DOUBLE_EQ(debt("NoLimit"), 30);
}

TEST_F(SaleStoreTest, CreditLimitQuestionNamesTheNewDebtAndTheLimit) {
  // 200 owed plus the 70 left unpaid makes 270. The result carries this and the limit so that the
  // caller can ask; nothing is saved, and the next sale starts from 200 again.
  const auto asked = save(request("Ali", {cart_line("Soda", 10.0, 10.00, "111")}, "30"));
  EXPECT_EQ(asked.refusal, SaleRefusal::CreditLimitQuestion);
  EXPECT_DOUBLE_EQ(asked.limit_debt, 270);
  EXPECT_DOUBLE_EQ(asked.credit_limit, 250);
  // Within the limit, or with no limit, nobody is asked.
  EXPECT_TRUE(save(request("Ali", {cart_line("Soda", 1.0, 10.00, "111")}, "0")).sale);
  // The debt goes from 30 to 1020 without a question, because the limit of 0 switches the check
  // off.
  EXPECT_TRUE(save(request("NoLimit", {cart_line("Soda", 99.0, 10.00, "111")}, "0")).sale);
}

TEST_F(SaleStoreTest, ActivityLogAndMessage) {
  // The language changes the message only: the log's texts below are expected in Arabic all the
  // same.
  set_language("en");
  put_setting("currency", "da");
  const auto result = save(request("NoLimit", {cart_line("Soda", 10.0, 10.00, "111")}, "40"));
  ASSERT_TRUE(result.sale);
  auto conn = connect_db();
  const auto log = conn.fetch_one(
      "SELECT user_name, action_type, entity_type, entity_name, details FROM activity_log");
  ASSERT_TRUE(log);
  EXPECT_TRUE(log->text(0).startsWith("Sara"));
  EXPECT_EQ(log->text(1), "بيع");
  EXPECT_EQ(log->text(2), "فاتورة");
  EXPECT_EQ(log->text(3), QString::number(result.sale->id));
  EXPECT_TRUE(log->text(4).startsWith("عملية بيع للعميل: NoLimit (إجمالي: "));
  const QString msg = sales::sale_message(*result.sale);
  // The total is 100.00, of which 40 is paid. The 60.00 left over is added to the earlier 30 to
  // give 90.00.
  EXPECT_TRUE(msg.contains("100.00")) << msg.toStdString();
  EXPECT_TRUE(msg.contains("60.00")) << msg.toStdString();  // debt added
  EXPECT_TRUE(msg.contains("90.00")) << msg.toStdString();  // total customer debt
  // Four line breaks, so five lines for a sale that leaves a debt.
  EXPECT_EQ(msg.count('\n'), 4) << msg.toStdString();
}

// The log row is part of the sale: a refused row (a trigger, or SQLite ending the transaction)
// fails the save with nothing of the sale stored, never a sale id for a sale that is not there.
TEST_F(SaleStoreTest, ARefusedLogRowFailsTheWholeSale) {
  for (const QString& kind : log_refusal_kinds()) {
    refuse_activity_log(kind);
    SaleRequest r = request("Ali", {cart_line("Soda", 2.0, 10.00, "111")}, "5");
    r.credit_limit_confirmed = true;
    // A log row that cannot be written surfaces as an exception, not as a SaleRefusal, so callers
    // have to handle both ways of failing.
    EXPECT_THROW(save(r), db::DbError) << kind.toStdString();
    // By the time the log is refused the sale may have done its other writes; these checks hold
    // only if the row, the stock and the debt are rolled back together.
    EXPECT_EQ(count("sales_transactions"), 0) << kind.toStdString();
    EXPECT_DOUBLE_EQ(stock("111"), 100) << kind.toStdString();
    EXPECT_DOUBLE_EQ(debt("Ali"), 200) << kind.toStdString();
  }
  allow_activity_log();
  ASSERT_TRUE(save(request(kCash, {cart_line("Soda", 1.0, 10.00, "111")})).sale);
  // One row, from the sale just saved: the failed attempts left none behind, and saving works
  // again once the log accepts rows.
  EXPECT_EQ(count("activity_log"), 1);
}

}  // namespace
}  // namespace pos::test
