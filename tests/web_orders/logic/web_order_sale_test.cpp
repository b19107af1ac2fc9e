// A web order becomes one cash sale on a real database: the lines with a SKU, their stock, the
// row with its order number and the activity row, all or nothing, and never twice.
#include "web_orders/logic/web_order_sale.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <thread>

#include "core/db.h"
#include "core/format.h"
#include "core/json.h"
#include "core/text.h"
#include "support/language_guard.h"
#include "support/log_failure.h"
#include "support/temp_program_dir.h"

namespace pos::web_orders {
namespace {

// Text that Qt cannot parse gives an empty object, so a slip in a test's JSON shows up as an order
// without fields, not as an error.
WebOrder order(const char* json) {
  return WebOrder(QJsonDocument::fromJson(QByteArray(json)).object());
}

// GoogleTest builds a new fixture for each test and constructs dir_ before SetUp runs, so the
// directory is in place when the first connection opens. The starting stocks of 10, 1 and 24 are
// what the later stock checks are worked out from.
class WebOrderSaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto conn = connect_db();
    conn.execute(
        "INSERT INTO products (barcode, name, stock, unit) VALUES ('111', 'Soda', 10, "
        "'قطعة')");
    conn.execute(
        "INSERT INTO products (barcode, name, stock, unit) VALUES ('222', 'Tea', 1, "
        "'قطعة')");
    // Sold by the carton, 12 pieces each.
    conn.execute(
        "INSERT INTO products (barcode, name, stock, unit, can_sell_carton, "
        "carton_stock) VALUES ('333', 'Water', 24, 'كرتون|12', 1, 2)");
    // The saves and the helpers below open connections of their own, which see these rows only
    // once they are committed.
    conn.commit();
  }
  // Runs even when a test stops at a failed ASSERT, so a log refusal set halfway through a test is
  // lifted here in any case.
  void TearDown() override { test::allow_activity_log(); }

  // Hands over a way to open a connection instead of an open one, so the two threads of the
  // concurrent test do not share a connection.
  WebSale save(const WebOrder& o, const QString& employee = "Nadia") {
    return save_as_invoice([] { return connect_db(); }, o, employee);
  }
  // The tests read the result by position, row[0] to row[9], so the order of the columns in this
  // SELECT must stay as it is. The EXPECT also makes a second sale a failure.
  db::Row sale_row() {
    auto conn = connect_db();
    const auto rows = conn.execute(
        "SELECT customer_name, total_amount, paid_amount, remaining_debt, payment_method, "
        "items_detail, is_synced, web_order_number, employee_id, due_date FROM "
        "sales_transactions");
    EXPECT_EQ(rows.size(), 1u);
    return rows.empty() ? db::Row() : rows.front();
  }
  double stock(const char* barcode) {
    return connect_db()
        .scalar("SELECT stock FROM products WHERE barcode = ?", {barcode})
        .toDouble();
  }
  // A table name cannot be a bound parameter, so it is joined into the text; callers pass
  // literals.
  qint64 count(const char* table) {
    return connect_db().scalar(QString("SELECT COUNT(*) FROM ") + table).toLongLong();
  }

  test::TempProgramDir dir_;
};

// The total is 100 + 50 = 150: the blank SKU (40), the missing SKU (5) and the shipping (20) stay
// out. SKU 999 matches no product but has a SKU, so its line is sold all the same.
TEST_F(WebOrderSaleTest, LinesWithoutSkuAreDroppedAndShippingLeftOut) {
  const WebSale sale = save(order(
      R"({"order_number": 501, "shipping_total": 20, "items": [
          {"sku": " 111 ", "name": "Soda", "qty": 2, "price": 50, "total": 100},
          {"sku": "", "name": "Gift", "qty": 1, "price": 40, "total": 40},
          {"name": "Card", "qty": 1, "price": 5, "total": 5},
          {"sku": "999", "name": "Unknown", "qty": 1, "price": 50, "total": 50}]})"));
  ASSERT_EQ(sale.outcome, WebSale::Outcome::Saved);
  EXPECT_DOUBLE_EQ(sale.total, 150);
  const db::Row row = sale_row();
  EXPECT_EQ(row[0].toString(), "نقدي عميل");
  EXPECT_DOUBLE_EQ(row[1].toDouble(), 150);
  EXPECT_DOUBLE_EQ(row[2].toDouble(), 150);
  EXPECT_DOUBLE_EQ(row[3].toDouble(), 0);
  EXPECT_EQ(row[4].toString(), "نقد");
  // Each record holds name, quantity, price, total and SKU. Whole numbers keep one decimal, and "
  // 111 " is stored trimmed, which is also how it finds its product.
  EXPECT_EQ(split_line_records(row[5].toString()),
            (QList<QStringList>{{"Soda", "2.0", "50.0", "100.0", "111"},
                                {"Unknown", "1.0", "50.0", "50.0", "999"}}));
  EXPECT_EQ(row[6].toInt(), 0);
  EXPECT_EQ(row[7].toString(), "501");
  EXPECT_TRUE(row[8].isNull());
  EXPECT_TRUE(row[9].isNull());
  EXPECT_DOUBLE_EQ(stock("111"), 8);
}

TEST_F(WebOrderSaleTest, LineTotals) {
  struct Case {
    const char* item;
    const char* stored_total;
  };
  // A total that is absent, null, empty text or the number 0 gives way to quantity times price, 3
  // x 2.5 = 7.5. The text "0" counts as a given total and stays 0.0, and "8" wins over 7.5.
  // Numbers written as text may have blanks around them.
  const Case cases[] = {
      {R"({"sku": "111", "qty": 3, "price": 2.5})", "7.5"},
      {R"({"sku": "111", "qty": 3, "price": 2.5, "total": 0})", "7.5"},
      {R"({"sku": "111", "qty": 3, "price": 2.5, "total": null})", "7.5"},
      {R"({"sku": "111", "qty": 3, "price": 2.5, "total": ""})", "7.5"},
      {R"({"sku": "111", "qty": 3, "price": 2.5, "total": "0"})", "0.0"},
      {R"({"sku": "111", "qty": "3", "price": " 2.5 ", "total": "8"})", "8.0"},
  };
  for (const Case& c : cases) {
    // The joined bytes live until the end of this full expression, long enough for order() to
    // parse them through constData().
    const auto lines =
        sale_lines(order((QByteArray(R"({"items": [)") + c.item + "]}").constData()));
    ASSERT_EQ(lines.size(), 1u) << c.item;
    EXPECT_EQ(split_line_records(items_detail(lines)).front(),
              (QStringList{"", "3.0", "2.5", c.stored_total, "111"}))
        << c.item;
  }
}

TEST_F(WebOrderSaleTest, NamesWithMarksSplitBackExactly) {
  const auto lines =
      sale_lines(order(R"({"items": [{"sku": "1", "name": "A#B | C\\", "qty": 1}]})"));
  EXPECT_EQ(split_line_records(items_detail(lines)).front().front(), "A#B | C\\");
}

TEST_F(WebOrderSaleTest, StockGoesBelowZeroAndCartonsFollowThePieces) {
  ASSERT_EQ(save(order(R"({"order_number": "A1", "items": [
      {"sku": "222", "qty": 3, "price": 1},
      {"sku": "333", "qty": 6, "price": 1}]})"))
                .outcome,
            WebSale::Outcome::Saved);
  // Selling 3 of the 1 in stock is allowed and leaves 1 - 3 = -2. For the water, 24 - 6 = 18
  // pieces remain, and at 12 to the carton that is 18 / 12 = 1.5 cartons, so the carton figure may
  // be a fraction.
  EXPECT_DOUBLE_EQ(stock("222"), -2);
  EXPECT_DOUBLE_EQ(stock("333"), 18);
  EXPECT_DOUBLE_EQ(
      connect_db().scalar("SELECT carton_stock FROM products WHERE barcode = '333'").toDouble(),
      1.5);
}

TEST_F(WebOrderSaleTest, NoLineWithSkuWritesNothing) {
  // No items key, a null list and a SKU of blanks alone all come to the same outcome, which is
  // returned and not thrown.
  for (const char* json : {R"({"order_number": 1})", R"({"order_number": 1, "items": null})",
                           R"({"order_number": 1, "items": [{"sku": "  ", "qty": 1}]})"}) {
    EXPECT_EQ(save(order(json)).outcome, WebSale::Outcome::NoLines) << json;
  }
  EXPECT_EQ(count("sales_transactions"), 0);
  EXPECT_EQ(count("activity_log"), 0);
}

TEST_F(WebOrderSaleTest, UnreadableNumbersStopBeforeTheDatabase) {
  // A quantity in words and a list entry that is not an object both throw, unlike an order without
  // sellable lines, which returns NoLines.
  EXPECT_THROW(save(order(R"({"items": [{"sku": "111", "qty": "two"}]})")), WebOrderError);
  EXPECT_THROW(save(order(R"({"items": ["111"]})")), WebOrderError);
  EXPECT_EQ(count("sales_transactions"), 0);
  EXPECT_DOUBLE_EQ(stock("111"), 10);
}

// Read by the program's own JSON reader, as the list is: a number no double holds is infinite.
WebOrder read_order(const QString& json) {
  // The cases below pass 1e999 and NaN as bare numbers as well as quoted text, so this reader has
  // to let them through for the order's own check to refuse them.
  return WebOrder(json::to_qt(*json::parse(json)).toObject());
}

// Every quantity, price and total of an order is read by one rule: one that is no number, not
// finite, below zero or beyond the bound, and a line or a sale whose total would be, refuses the
// order before the database is opened; exactly the bound is taken, and totals keep cents.
TEST_F(WebOrderSaleTest, AFigureBeyondTheBoundOrBelowZeroRefusesTheOrder) {
  // 1e308 is finite but far beyond the bound, and 1000000000000.01 is one cent over it. -0.004
  // would round to zero cents, so the sign has to be checked before any rounding.
  const char* refused[] = {"1e999", "-1e999",           R"("inf")", "NaN",   R"("1e999")",
                           "1e308", "1000000000000.01", "-5",       "-0.004"};
  for (const char* field : {"qty", "price", "total"}) {
    for (const char* figure : refused) {
      SCOPED_TRACE(std::string(field) + " " + figure);
      // The field under test appears twice in the object, and the later value has to win. That way
      // one valid item serves all three fields, with only one figure bad at a time.
      const QString item =
          QStringLiteral(R"({"sku": "111", "qty": 2, "price": 5, "total": 10, "%1": %2})")
              .arg(QString::fromLatin1(field), QString::fromLatin1(figure));
      const WebOrder o =
          read_order(QStringLiteral(R"({"order_number": 7, "items": [%1]})").arg(item));
      EXPECT_THROW(save(o), WebOrderError);
    }
  }
  // Figures each within the bound whose line or sale is not.
  for (
      const char* items :
      {R"({"sku": "111", "qty": 1000000000, "price": 1000000000})",
       R"({"sku": "111", "qty": 1, "total": 600000000000}, {"sku": "222", "qty": 1, "total": 600000000000})"}) {
    SCOPED_TRACE(items);
    // The first order's line comes to 1e9 x 1e9 = 1e18. In the second each line is fine alone, but
    // 6e11 + 6e11 = 1.2e12 passes the bound of 1e12.
    EXPECT_THROW(save(read_order(QStringLiteral(R"({"order_number": 8, "items": [%1]})")
                                     .arg(QString::fromLatin1(items)))),
                 WebOrderError);
  }
  EXPECT_EQ(count("sales_transactions"), 0);
  EXPECT_DOUBLE_EQ(stock("111"), 10);
  EXPECT_DOUBLE_EQ(stock("222"), 1);

  const WebSale bound = save(read_order(
      R"({"order_number": 9, "items": [{"sku": "111", "qty": 1, "price": 1000000000000}]})"));
  ASSERT_EQ(bound.outcome, WebSale::Outcome::Saved);
  EXPECT_DOUBLE_EQ(bound.total, 1e12);
  // 40.004 is rounded to 40.00, both in the returned total and in the stored row.
  const WebSale cents = save(read_order(
      R"({"order_number": 10, "items": [{"sku": "111", "qty": 1, "price": 40.004, "total": 40.004}]})"));
  ASSERT_EQ(cents.outcome, WebSale::Outcome::Saved);
  EXPECT_DOUBLE_EQ(cents.total, 40);
  EXPECT_DOUBLE_EQ(connect_db()
                       .scalar("SELECT total_amount FROM sales_transactions WHERE "
                               "web_order_number = '10'")
                       .toDouble(),
                   40);
  // Only the two accepted sales took a piece each: 10 - 1 - 1 = 8.
  EXPECT_DOUBLE_EQ(stock("111"), 8);
}

TEST_F(WebOrderSaleTest, CashInEveryLanguageAndTheActivitySentence) {
  for (const char* lang : {"en", "fr", "ar"}) {
    test::LanguageGuard guard(lang);
    // A number of its own for each language, since a repeated one would be refused as already
    // recorded.
    const QString number = QString("L-") + lang;
    const QByteArray json = QByteArray(R"({"customer_name": "Ali", "order_number": ")") +
                            number.toUtf8() +
                            R"(", "items": [{"sku": "111", "qty": 1, "price": 12.5}]})";
    const WebSale sale = save(order(json.constData()));
    ASSERT_EQ(sale.outcome, WebSale::Outcome::Saved) << lang;
    auto conn = connect_db();
    // The payment method is stored as the same Arabic word whatever the interface language, so
    // stored rows do not depend on who was using which language.
    EXPECT_EQ(
        conn.scalar("SELECT payment_method FROM sales_transactions WHERE id = ?", {sale.invoice_id})
            .toString(),
        "نقد")
        << lang;
    // Rows of the earlier languages are still in the table, so the newest one is picked by its id.
    const auto log = conn.execute(
        "SELECT user_name, action_type, entity_type, entity_name, details, is_synced FROM "
        "activity_log ORDER BY id DESC LIMIT 1");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0][0].toString(), "Nadia#computer");
    EXPECT_EQ(log[0][1].toString(), "بيع");
    EXPECT_EQ(log[0][2].toString(), "فاتورة");
    EXPECT_EQ(log[0][3].toString(), QString::number(sale.invoice_id));
    EXPECT_EQ(log[0][4].toString(), "فاتورة بيع من طلبية إلكترونية #" + number +
                                        " للعميل: Ali (إجمالي: " + format_currency(12.5) + ")");
  }
}

TEST_F(WebOrderSaleTest, ASecondSaveIsRefusedNamingTheFirstInvoice) {
  const WebOrder o =
      order(R"({"order_number": 9, "items": [{"sku": "111", "qty": 1, "price": 5}]})");
  const WebSale first = save(o);
  ASSERT_EQ(first.outcome, WebSale::Outcome::Saved);
  // The order number is what ties the two saves together: the second returns the first invoice's
  // id and adds no sale, no activity row and no stock change, so stock stays at 10 - 1 = 9.
  const WebSale second = save(o);
  EXPECT_EQ(second.outcome, WebSale::Outcome::AlreadyRecorded);
  EXPECT_EQ(second.invoice_id, first.invoice_id);
  EXPECT_EQ(count("sales_transactions"), 1);
  EXPECT_EQ(count("activity_log"), 1);
  EXPECT_DOUBLE_EQ(stock("111"), 9);
}

TEST_F(WebOrderSaleTest, TwoSavesStartedTogetherGiveOneSale) {
  const WebOrder o =
      order(R"({"order_number": 10, "items": [{"sku": "111", "qty": 1, "price": 5}]})");
  for (int round = 0; round < 5; ++round) {
    WebSale a, b;
    // Each thread writes its own result, and both are joined before either is read. An exception
    // leaving a thread would end the whole program, so the loser has to come back with an outcome.
    std::thread ta([&] { a = save(o); });
    std::thread tb([&] { b = save(o); });
    ta.join();
    tb.join();
    const int saved =
        (a.outcome == WebSale::Outcome::Saved) + (b.outcome == WebSale::Outcome::Saved);
    // In the first round exactly one of the two wins. From the second round on the sale already
    // exists, so neither saves.
    EXPECT_EQ(saved, round == 0 ? 1 : 0);
  }
  EXPECT_EQ(count("sales_transactions"), 1);
  EXPECT_DOUBLE_EQ(stock("111"), 9);
}

TEST_F(WebOrderSaleTest, ARefusedLogRowFailsTheSave) {
  const WebOrder o =
      order(R"({"order_number": 11, "items": [{"sku": "111", "qty": 1, "price": 5}]})");
  // The activity row belongs to the same transaction as the sale: if it cannot be written, the
  // sale row and the stock change must go too.
  for (const QString& kind : test::log_refusal_kinds()) {
    test::refuse_activity_log(kind);
    EXPECT_THROW(save(o), db::DbError) << kind.toStdString();
    EXPECT_EQ(count("sales_transactions"), 0) << kind.toStdString();
    EXPECT_DOUBLE_EQ(stock("111"), 10) << kind.toStdString();
  }
  test::allow_activity_log();
  // The same order number still saves, so the failed attempts left nothing behind that would count
  // as an earlier sale.
  EXPECT_EQ(save(o).outcome, WebSale::Outcome::Saved);
}

}  // namespace
}  // namespace pos::web_orders
