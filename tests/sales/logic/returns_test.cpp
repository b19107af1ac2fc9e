// Returns on a temporary database: finding the sale with what is still returnable, lines bound
// to the sale or entered by hand, and the return recorded with the stock given back.
#include <gtest/gtest.h>

#include "catalog/logic/product_catalog.h"
#include "core/db.h"
#include "sales/logic/returns_store.h"
#include "sales_fixture.h"

namespace pos::test {
namespace {

using sales::FindStatus;
using sales::LineRefusal;
using sales::ReturnLine;

// The Arabic word as it stands in the product's unit and in the sale's line names. It stays the
// same in the records when the display language changes.
const QString kCarton = QStringLiteral("كرتون");

// Gives each test a stored sale of four lines, and helpers that open a connection of their own, so
// that every read sees what has been committed.
class ReturnsTest : public SalesTest {
 protected:
  void SetUp() override {
    SalesTest::SetUp();
    // The catalogue prices differ from those in the sale below (12 against 10 for Soda), so a
    // return priced from the catalogue instead of the sale would be noticed.
    add_product({.barcode = "111", .name = "Soda", .price = 12.0});
    add_product({.barcode = "222", .name = "Tacos", .price = 30.0});
    add_product({.barcode = "333", .name = "Coca Cola", .price = 50.0});
    auto conn = connect_db();
    conn.execute("UPDATE products SET stock = 100, carton_stock = 0");
    // The unit holds the carton's name and its pieces, so one carton of Soda is 12 pieces of
    // stock.
    conn.execute("UPDATE products SET unit = ?, can_sell_carton = 1 WHERE barcode = '111'",
                 {kCarton + "|12"});
    conn.commit();
    // Records are split by " | " and hold name, quantity, price, total and barcode. The totals 30,
    // 200, 45 and 50 make the 325 that add_sale stores. Tacos has no barcode field, as in an old
    // record.
    sale_id = add_sale("Soda#3.0#10.00#30.00#111 | Soda (" + kCarton +
                       ")#2.0#100.00#200.00#111 | Coca Cola#1.0#45.00#45.00#333 | "
                       "Tacos#2.0#25.00#50.00");
  }

  // Stores the same total of 325 whatever the items are, so the total means something for the
  // fixture's own sale alone. An invalid QVariant gives a sale without items.
  qint64 add_sale(const QVariant& items) {
    auto conn = connect_db();
    conn.execute(
        "INSERT INTO sales_transactions (customer_name, total_amount, date, "
        "items_detail) VALUES ('Ali', 325, '2026-01-05 09:00:00', ?)",
        {items});
    // Has to be read on the connection that made the insert, since SQLite keeps this id per
    // connection.
    const qint64 id = conn.last_insert_rowid();
    conn.commit();
    return id;
  }
  // Writes the row directly instead of through record_return, so no stock goes back. Tests that
  // expect a stock of 100 after it rely on that.
  void add_returned(qint64 sale, const QString& name, double qty, const QString& date) {
    auto conn = connect_db();
    conn.execute(
        "INSERT INTO sales_returns (sale_id, product_name, quantity, price, total, "
        "reason, date) VALUES (?, ?, ?, 0, 0, 'r', ?)",
        {sale, name, qty, date});
    conn.commit();
  }
  sales::FoundSale find(const QString& text) {
    auto conn = connect_db();
    return sales::find_sale_for_return(conn, text);
  }
  // Checks a line against the names found earlier and the lines already chosen for the same
  // return. Nothing is recorded here.
  sales::LineResult line(const sales::FoundSale& sale, const std::vector<ReturnLine>& chosen,
                         const QString& name, const QString& qty) {
    auto conn = connect_db();
    return sales::make_return_line(conn, sale.names, chosen, name, qty);
  }
  double stock(const QString& barcode) {
    auto conn = connect_db();
    return conn.scalar("SELECT stock FROM products WHERE barcode = ?", {barcode}).toDouble();
  }

  // Number of the four-line sale, set again for each test because GoogleTest builds a new fixture
  // object each time.
  qint64 sale_id = 0;
};

TEST_F(ReturnsTest, FindsTheSaleByItsNumberOnly) {
  struct Case {
    QString text;
    FindStatus status;
  };
  // Blank text has a status of its own, apart from a number that matches no sale. Spaces around
  // the number are ignored, but a leading # is not.
  const Case cases[] = {
      {"", FindStatus::Blank},
      {"   ", FindStatus::Blank},
      {QString::number(sale_id), FindStatus::Found},
      {" " + QString::number(sale_id) + " ", FindStatus::Found},
      {"#" + QString::number(sale_id), FindStatus::NotFound},
      {"999", FindStatus::NotFound},
  };
  for (const Case& c : cases) EXPECT_EQ(find(c.text).status, c.status) << c.text.toStdString();
  const auto found = find(QString::number(sale_id));
  EXPECT_EQ(found.id, sale_id);
  EXPECT_DOUBLE_EQ(found.total_amount, 325);
  EXPECT_EQ(found.date, "2026-01-05 09:00:00");
}

// Returns are counted by line name, not by barcode: one returned Soda leaves 3 - 1 = 2 pieces,
// while the carton line with the same barcode keeps its 2.
TEST_F(ReturnsTest, ReturnableIsWhatWasSoldLessWhatCameBack) {
  add_returned(sale_id, "Soda", 1, "2026-01-06 10:00:00");
  const auto found = find(QString::number(sale_id));
  // Stops the test here if the count differs, because the loop below reads the names by index.
  ASSERT_EQ(found.names.size(), 4u);
  struct Expect {
    QString name;
    double returnable;
    QString barcode;
  };
  const Expect expected[] = {{"Soda", 2, "111"},
                             {"Soda (" + kCarton + ")", 2, "111"},  // its own name and count
                             {"Coca Cola", 1, "333"},
                             {"Tacos", 2, ""}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(found.names[i].name, expected[i].name);
    EXPECT_DOUBLE_EQ(found.names[i].returnable, expected[i].returnable);
    EXPECT_EQ(found.names[i].barcode, expected[i].barcode);
  }
}

TEST_F(ReturnsTest, FullyReturnedSaleAndUnreadableRecords) {
  // "name only" lacks the other fields and is skipped, so it must not keep the sale from counting
  // as fully returned once both Sodas are back.
  const qint64 small = add_sale("Soda#2.0#10.00#20.00#111 | name only");
  add_returned(small, "Soda", 1, "2026-01-06 10:00:00");
  EXPECT_EQ(find(QString::number(small)).status, FindStatus::Found);
  add_returned(small, "Soda", 1, "2026-01-07 11:00:00");
  const auto full = find(QString::number(small));
  EXPECT_EQ(full.status, FindStatus::FullyReturned);
  EXPECT_FALSE(full.last_return_date.isEmpty());

  // A sale with no readable line is found, with nothing to return.
  const auto empty = find(QString::number(add_sale(QVariant())));
  // Having nothing to return is not the same as having returned everything, so the status stays
  // Found.
  EXPECT_EQ(empty.status, FindStatus::Found);
  EXPECT_TRUE(empty.names.empty());

  // A record with a quantity that is no number is not skipped like a short one: the search throws
  // and carries the text along, so that it can be shown. The failure inside the block is reached
  // when nothing is thrown.
  try {
    find(QString::number(add_sale("Soda#two#10.00#20.00#111")));
    ADD_FAILURE() << "an unreadable quantity was taken";
  } catch (const sales::ReturnSearchError& e) {
    EXPECT_EQ(e.quantity(), "two");
  }
}

TEST_F(ReturnsTest, LinesAreTakenFromTheSaleByNameOrBarcode) {
  // Leaves 2 of the 3 Sodas returnable, which is why a quantity of 3 is refused below although 3
  // were sold.
  add_returned(sale_id, "Soda", 1, "2026-01-06 10:00:00");
  const auto found = find(QString::number(sale_id));
  struct Case {
    QString name;
    QString qty;
    std::optional<LineRefusal> refusal;
    double price;
    QString barcode;
    double factor;
  };
  // Refused cases carry placeholder values for price, barcode and factor, which the loop does not
  // compare.
  const Case cases[] = {
      {"", "1", LineRefusal::EmptyName, 0, "", 1},
      {"Soda", "abc", LineRefusal::InvalidQty, 0, "", 1},
      {"Soda", "0", LineRefusal::InvalidQty, 0, "", 1},
      {"Soda", "-2", LineRefusal::InvalidQty, 0, "", 1},
      {"Soda", "3", LineRefusal::ExceedsQuantity, 0, "", 1},
      // Bound: the recorded price, the unit's pieces, the line's own product.
      {" Soda ", "1.5", std::nullopt, 10, "111", 1},
      {"Soda (" + kCarton + ")", "2", std::nullopt, 100, "111", 12},
      {"Coca Cola", "1", std::nullopt, 45, "333", 1},
      // An old record without a barcode finds its product by name.
      {"Tacos", "1", std::nullopt, 25, "222", 1},
      // A scanned barcode and a name in another case are the sale's lines too.
      {"333", "1", std::nullopt, 45, "333", 1},
      {"333", "5", LineRefusal::ExceedsQuantity, 0, "", 1},
      {"soda", "1", std::nullopt, 10, "111", 1},
      // A text that is no line of the sale would give nothing back: refused, not priced at 0.
      {"Unknown", "1", LineRefusal::NotOnSale, 0, "", 1},
      {"222", "1", LineRefusal::NotOnSale, 0, "", 1},
      {"Soda (Carton)", "1", LineRefusal::NotOnSale, 0, "", 1},  // Arabic: not its shown name
  };
  for (const Case& c : cases) {
    const auto result = line(found, {}, c.name, c.qty);
    EXPECT_EQ(result.refusal, c.refusal) << c.name.toStdString();
    // A refusal ends the case, so the line is read for accepted cases alone.
    if (c.refusal) continue;
    ASSERT_TRUE(result.line) << c.name.toStdString();
    EXPECT_DOUBLE_EQ(result.line->price, c.price) << c.name.toStdString();
    // The total follows the typed quantity, fractions included: 1.5 Sodas at 10 give 15.
    EXPECT_DOUBLE_EQ(result.line->total, result.line->qty * c.price) << c.name.toStdString();
    EXPECT_EQ(result.line->barcode, c.barcode) << c.name.toStdString();
    EXPECT_DOUBLE_EQ(result.line->factor, c.factor) << c.name.toStdString();
  }
}

TEST_F(ReturnsTest, AnOldLineWithoutABarcodeComesBackToTheProductTheCatalogueGivesIt) {
  // Now two products are called Tacos, and the sale's record has no barcode to choose between
  // them.
  add_product({.barcode = "444", .name = "Tacos", .price = 31.0});
  const auto tacos = line(find(QString::number(sale_id)), {}, "Tacos", "1");
  ASSERT_TRUE(tacos.line);
  auto conn = connect_db();
  const catalog::ProductCatalog catalogue(conn);
  // Asks the catalogue directly, so the test fails if the return and the catalogue ever settle on
  // different products for one name.
  const catalog::ProductEntry* product = catalogue.find("Tacos", {});
  ASSERT_TRUE(product);
  EXPECT_EQ(product->barcode, "444");
  EXPECT_EQ(tacos.line->barcode, "444");
}

TEST_F(ReturnsTest, LimitCountsTheLinesAlreadyChosen) {
  const qint64 three = add_sale("Soda#3.0#10.00#30.00#111");
  add_returned(three, "Soda", 1, "2026-01-06 10:00:00");
  const auto found = find(QString::number(three));
  const auto first = line(found, {}, "Soda", "2");
  ASSERT_TRUE(first.line);
  // Two are returnable and the first line takes both, so even one more is refused. The result
  // reports the 2 returnable before the chosen lines and the 0 remaining after them.
  const auto second = line(found, {*first.line}, "Soda", "1");
  EXPECT_EQ(second.refusal, LineRefusal::ExceedsQuantity);
  EXPECT_DOUBLE_EQ(second.returnable, 2.0);
  EXPECT_DOUBLE_EQ(second.remaining, 0.0);
  // A name returned in full is still the sale's line, so nothing more of it passes.
  add_returned(three, "Soda", 2, "2026-01-07 10:00:00");
  const auto after = find(QString::number(three));
  EXPECT_EQ(after.status, FindStatus::FullyReturned);
  EXPECT_EQ(line(after, {}, "Soda", "1").refusal, LineRefusal::ExceedsQuantity);
}

// The English receipt prints the carton line as "Soda (Carton)": that text, typed back, is the
// carton line, gives its 12 pieces back and is recorded under the sale's own name.
TEST_F(ReturnsTest, ACartonComesBackByTheNameTheEnglishReceiptPrints) {
  // Set before the search, because the shown names are filled in with the found sale.
  set_language("en");
  const auto found = find(QString::number(sale_id));
  ASSERT_EQ(found.names.size(), 4u);
  EXPECT_EQ(found.names[1].name, "Soda (" + kCarton + ")");
  EXPECT_EQ(found.names[1].shown, "Soda (Carton)");
  EXPECT_EQ(found.names[0].shown, "Soda");
  // The translated name, the same in other case with spaces around it, and the stored Arabic name
  // must all lead to one line.
  for (const QString& typed : {QStringLiteral("Soda (Carton)"), QStringLiteral(" soda (carton) "),
                               "Soda (" + kCarton + ")"}) {
    const sales::ReturnableName* name = sales::sale_name_for(found.names, typed);
    ASSERT_TRUE(name) << typed.toStdString();
    EXPECT_EQ(name->name, "Soda (" + kCarton + ")") << typed.toStdString();
  }
  const auto carton = line(found, {}, "Soda (Carton)", "1");
  ASSERT_TRUE(carton.line);
  EXPECT_EQ(carton.line->name, "Soda (" + kCarton + ")");
  EXPECT_DOUBLE_EQ(carton.line->total, 100);
  EXPECT_DOUBLE_EQ(carton.line->factor, 12);
  // Both names count against the one line: two cartons were sold.
  EXPECT_EQ(line(found, {*carton.line}, "Soda (" + kCarton + ")", "2").refusal,
            LineRefusal::ExceedsQuantity);
  // Translating the carton word does not make a match by itself: the product must be on the sale
  // too.
  EXPECT_EQ(line(found, {}, "Mineral water (Carton)", "1").refusal, LineRefusal::NotOnSale);
  {
    auto conn = connect_db();
    EXPECT_TRUE(sales::record_return(conn, sale_id, {*carton.line}, "Damaged"));
  }
  // One carton gives back 12 pieces, 100 + 12. Reading this through another connection also shows
  // that record_return commits by itself.
  EXPECT_DOUBLE_EQ(stock("111"), 112);
  const auto again = find(QString::number(sale_id));
  EXPECT_DOUBLE_EQ(again.names[1].returnable, 1);
}

// Typed text is trimmed and comes before the choice from the list. Blank text falls back to the
// choice, and a choice that is empty or equal to the prompt gives no reason.
TEST_F(ReturnsTest, ReasonTypedWinsAndThePromptIsNoReason) {
  const QString prompt = "-- Choose reason --";
  EXPECT_EQ(sales::chosen_reason("  own words ", "Damaged product", prompt), "own words");
  EXPECT_EQ(sales::chosen_reason("", "Damaged product", prompt), "Damaged product");
  EXPECT_EQ(sales::chosen_reason("   ", prompt, prompt), std::nullopt);
  EXPECT_EQ(sales::chosen_reason("", "", prompt), std::nullopt);
}

TEST_F(ReturnsTest, RecordsRowsAndGivesStockBackToTheOneProduct) {
  // Another product named like the returned line keeps its stock: the barcode decides.
  add_product({.barcode = "999", .name = "Soda", .price = 1.0});
  {
    auto conn = connect_db();
    // The fixture set stock before this product existed, so it needs its own starting value to
    // show that it did not move.
    conn.execute("UPDATE products SET stock = 100 WHERE barcode = '999'");
    conn.commit();
  }
  const auto found = find(QString::number(sale_id));
  const auto piece = line(found, {}, "Soda", "2");
  const auto carton = line(found, {}, "Soda (" + kCarton + ")", "1");
  const auto tacos = line(found, {}, "Tacos", "1");
  ASSERT_TRUE(piece.line && carton.line && tacos.line);
  {
    auto conn = connect_db();
    EXPECT_TRUE(
        sales::record_return(conn, sale_id, {*piece.line, *carton.line, *tacos.line}, "Damaged"));
  }
  // Two pieces and one carton of 12 go back to the same product: 100 + 2 + 12 = 114.
  EXPECT_DOUBLE_EQ(stock("111"), 114);
  EXPECT_DOUBLE_EQ(stock("999"), 100);
  auto conn = connect_db();
  // Carton stock is worked out again from the pieces, 114 / 12 = 9.5. Adding the returned carton
  // to the starting 0 would give 1.
  EXPECT_DOUBLE_EQ(conn.scalar("SELECT carton_stock FROM products WHERE barcode='111'").toDouble(),
                   114.0 / 12);
  // Order by id shows that the rows were written in the order of the lines. The carton's row keeps
  // its quantity in cartons, not in pieces, with the price for one carton.
  const auto rows = conn.execute(
      "SELECT sale_id, product_name, quantity, price, total, reason FROM sales_returns ORDER BY "
      "id");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].values(), (QVariantList{sale_id, "Soda", 2.0, 10.0, 20.0, "Damaged"}));
  EXPECT_EQ(rows[1].values(),
            (QVariantList{sale_id, "Soda (" + kCarton + ")", 1.0, 100.0, 100.0, "Damaged"}));
  EXPECT_EQ(rows[2].values(), (QVariantList{sale_id, "Tacos", 1.0, 25.0, 25.0, "Damaged"}));
  // The sale itself is untouched.
  EXPECT_DOUBLE_EQ(
      conn.scalar("SELECT total_amount FROM sales_transactions WHERE id = ?", {sale_id}).toDouble(),
      325);
}

TEST_F(ReturnsTest, ReturnedMeanwhileElsewhereIsRefusedWhole) {
  // Chosen against 3 returnable pieces; another till then takes back 2 of them.
  const auto found = find(QString::number(sale_id));
  // Both lines are made before the other return arrives, so they pass their own check and the
  // conflict has to be caught by record_return.
  const auto piece = line(found, {}, "Soda", "2");
  const auto cola = line(found, {}, "Coca Cola", "1");
  ASSERT_TRUE(piece.line && cola.line);
  add_returned(sale_id, "Soda", 2, "2026-01-06 10:00:00");
  {
    auto conn = connect_db();
    // One Soda is left against the 2 chosen. The cola could still be returned, but the return is
    // refused as a whole, so no part of it is recorded.
    EXPECT_FALSE(sales::record_return(conn, sale_id, {*piece.line, *cola.line}, "r"));
    // A refusal must also end its transaction; one left open could keep other connections from
    // writing.
    EXPECT_FALSE(conn.in_transaction());
  }
  auto conn = connect_db();
  // The one row is the other till's.
  EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM sales_returns").toInt(), 1);
  EXPECT_DOUBLE_EQ(stock("111"), 100);
  // What is left still goes back.
  const auto rest = line(find(QString::number(sale_id)), {}, "Soda", "1");
  ASSERT_TRUE(rest.line);
  // A new search sees 3 - 2 = 1 returnable, so a line made from it is accepted on the same
  // database.
  EXPECT_TRUE(sales::record_return(conn, sale_id, {*rest.line}, "r"));
  EXPECT_DOUBLE_EQ(stock("111"), 101);
}

TEST_F(ReturnsTest, FailedRecordLeavesNothing) {
  const auto found = find(QString::number(sale_id));
  const auto piece = line(found, {}, "Soda", "1");
  ASSERT_TRUE(piece.line);
  {
    auto conn = connect_db();
    // Lets the first row in, when the table is still empty, and aborts the second, so the failure
    // comes after part of the return has been written.
    conn.execute(
        "CREATE TRIGGER fail_second BEFORE INSERT ON sales_returns "
        "WHEN (SELECT COUNT(*) FROM sales_returns) >= 1 "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    conn.commit();
  }
  auto conn = connect_db();
  // The same line twice asks for 2 of 3 Sodas, which is within the limit, so the error comes from
  // the trigger and not from the quantity check.
  EXPECT_THROW(sales::record_return(conn, sale_id, {*piece.line, *piece.line}, "r"), db::DbError);
  // A second connection sees committed data alone, so a count of 0 and a stock of 100 show that
  // neither the first row nor its stock was kept.
  auto check = connect_db();
  EXPECT_EQ(check.scalar("SELECT COUNT(*) FROM sales_returns").toInt(), 0);
  EXPECT_DOUBLE_EQ(stock("111"), 100);
}

}  // namespace
}  // namespace pos::test
