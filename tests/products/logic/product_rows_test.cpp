/*
 * Runs the product list's queries against a real database and checks which rows come back, in what
 * order, and how a row turns into cell texts. Products are inserted through the fixture, read back
 * with load_product_rows and compared by barcode or passed to row_cells for a unit and a language.
 * The helpers open their own connection at each call, so rows must be committed before they are
 * read. The last test needs no database: it fills a ProductRow by hand and checks the low stock
 * rule.
 */
#include "products/logic/product_rows.h"

#include <gtest/gtest.h>

#include "core/translator.h"
#include "products_fixture.h"
#include "support/language_guard.h"
#include "support/widget_test_util.h"

namespace pos::products {
namespace {

class ProductRowsTest : public test::ProductsTest {
 protected:
  // Reads a single window from the start of the table, so a test with more rows than the limit
  // would see a cut list. The order is kept as loaded, which lets callers check order and content
  // in one comparison.
  QStringList barcodes(const ProductsQuery& query, int limit = 1000) {
    auto conn = connect_db();
    QStringList out;
    for (const ProductRow& row : load_product_rows(conn, query, 0, limit)) out << row.barcode;
    return out;
  }
  // Searches the result of the default query, which leaves raw materials out, so it can't be used
  // for such a product. A missing barcode records a failure without stopping the test, and the
  // empty row returned then makes later checks fail too.
  ProductRow only_row(const QString& barcode) {
    auto conn = connect_db();
    for (const ProductRow& row : load_product_rows(conn, {}, 0, 1000)) {
      if (row.barcode == barcode) return row;
    }
    ADD_FAILURE() << "no row " << barcode.toStdString();
    return {};
  }
};

TEST_F(ProductRowsTest, SearchMatchesEachOfTheFourTextsAndNeverRawMaterials) {
  // The English and French names share no word with the main name, so a hit on "pomme" or "Green"
  // proves that the translated column was searched.
  add_product("111", "Apple juice", {{"name_en", "Sunny drink"}, {"name_fr", "Jus de pomme"}});
  add_product("222", "Pear", {{"name_en", "Green fruit"}});
  add_product("333", "Flour", {{"is_raw_material", 1}});
  add_product("444", "Honey 50%", {{"is_raw_material", 0}});
  add_product("a_b", "Oil");
  // Expected lists stand in insertion order. "juice " finds nothing because "Apple juice" ends
  // right after the word and no other text holds it with a space behind.
  const struct {
    const char* search;
    QStringList expected;
  } cases[] = {
      {"", {"111", "222", "444", "a_b"}},
      {"apple", {"111"}},                   // name, ASCII case ignored (the index path)
      {"Ap", {"111"}},                      // too short for the index
      {"22", {"222"}},                      // barcode
      {"Green", {"222"}},                   // English name
      {"pomme", {"111"}},                   // French name
      {"Flour", {}},                        // raw material, whatever is typed
      {"%", {"111", "222", "444", "a_b"}},  // a wildcard, not a percent sign
      {"50%", {"444"}},
      {"P_ar", {"222"}},  // "_" is any one character
      {"a_b", {"a_b"}},
      {"juice ", {}},  // used untrimmed
  };
  for (const auto& c : cases) {
    ProductsQuery query;
    query.search = QString::fromUtf8(c.search);
    EXPECT_EQ(barcodes(query), c.expected) << c.search;
  }
}

TEST_F(ProductRowsTest, IndexedAndReadThroughSearchesAgree) {
  // Multiples of 3 become Lemon, the rest Melon. So "elon 1" must find 1, 10, 11, 13, 14, 16, 17
  // and 19, but not 12, 15 or 18, and "emo" hits Lemon alone.
  for (int i = 0; i < 40; ++i) {
    add_product(QStringLiteral("B%1").arg(i),
                i % 3 == 0 ? QStringLiteral("Lemon %1").arg(i) : QStringLiteral("Melon %1").arg(i));
  }
  for (const char* text : {"Lemon", "emo", "elon 1", "MELON 2"}) {
    ProductsQuery query;
    query.search = QString::fromLatin1(text);
    // Both forms of the statement are forced in turn and compared with what load_product_rows
    // gives for the same query, so a difference in matching or in order between the two shows up
    // here. Column 0 of the result is the barcode.
    for (bool indexed : {false, true}) {
      const auto st = product_rows_statement(query, 0, 1000, indexed);
      auto conn = connect_db();
      QStringList got;
      for (const auto& r : conn.execute(st.sql, st.params)) got << r.text(0);
      EXPECT_EQ(got, barcodes(query)) << text << indexed;
    }
  }
}

TEST_F(ProductRowsTest, WindowsFollowOneAnotherInTheTablesOrder) {
  QStringList all;
  // 7 and 23 share no factor, so the codes are 23 different numbers from 100 to 122, starting 100,
  // 107, 114, 121, 105.
  for (int i = 0; i < 23; ++i) {
    // Barcodes out of alphabetical order: the order is the table's, not the key's.
    const QString code = QString::number((i * 7) % 23 + 100);
    add_product(code, QStringLiteral("Item %1").arg(i));
    all << code;
  }
  for (const char* search : {"", "Item"}) {
    ProductsQuery query;
    query.search = QString::fromLatin1(search);
    auto conn = connect_db();
    QStringList read;
    // Keys start above 0, so 0 means "from the beginning"; after that the key of the last row read
    // is the point to go on from.
    qint64 after = 0;
    for (;;) {
      const auto window = load_product_rows(conn, query, after, 5);
      for (const auto& row : window) read << row.barcode;
      // With 23 rows the windows hold 5, 5, 5, 5 and 3, and the short one ends the loop. The check
      // has to come before back(), which must not be called on an empty window, as would come
      // after an exact multiple of 5.
      if (window.size() < 5) break;
      after = window.back().key;
    }
    EXPECT_EQ(read, all) << search;
  }
}

TEST_F(ProductRowsTest, FilterNarrowsByLowStockAndCategoryRawMaterialsIncluded) {
  const qint64 drinks = add_category("Drinks");
  const qint64 other = add_category("Other");
  // Row 4 is low because a NULL minimum counts as 5 and its stock is 5; row 5 is low because a
  // NULL stock counts as 0 against a minimum of 0. Row 2, with 20 against 5, is the one that is
  // not low.
  add_product("1", "low", {{"stock", 2}, {"min_stock", 5}, {"category_id", drinks}});
  add_product("2", "plenty", {{"stock", 20}, {"min_stock", 5}, {"category_id", drinks}});
  add_product("3", "raw low", {{"stock", 1}, {"is_raw_material", 1}, {"category_id", other}});
  add_product("4", "null threshold", {{"stock", 5}, {"min_stock", QVariant()}});
  add_product("5", "null stock", {{"stock", QVariant()}, {"min_stock", 0}});
  ProductsQuery query;
  query.filtered = true;
  EXPECT_EQ(barcodes(query), (QStringList{"1", "2", "3", "4", "5"}));
  query.low_stock_only = true;
  EXPECT_EQ(barcodes(query), (QStringList{"1", "3", "4", "5"}));
  // The conditions add up: of the low rows 1, 3, 4 and 5, just row 1 is in Drinks.
  query.category_name = QStringLiteral("Drinks");
  EXPECT_EQ(barcodes(query), (QStringList{"1"}));
  query.low_stock_only = false;
  EXPECT_EQ(barcodes(query), (QStringList{"1", "2"}));
  query.search = QStringLiteral("nothing matches this");  // the filter ignores the search
  EXPECT_EQ(barcodes(query), (QStringList{"1", "2"}));
}

TEST_F(ProductRowsTest, CellsOfAPieceRow) {
  const qint64 cat = add_category("Drinks", "Beverages");
  add_product("D1", "عصير",
              {{"price", 1500.0},
               {"is_discounted", 1},
               {"discounted_price", 1200.0},
               {"cost", 1000.0},
               {"price_special", 0.0},
               {"price_wholesale", QVariant()},
               {"price_semi_wholesale", 1300.0},
               {"stock", 12},
               {"category_id", cat},
               {"image_path", "pics/a.jpg"},
               {"expiry_date", "2027-01-31"},
               {"name_en", "Juice"}});
  add_product(
      "D2", "بلا",
      {{"price", 7.0}, {"is_discounted", 1}, {"discounted_price", 0.0}, {"category_id", 9999}});
  add_product(
      "D3", "سعر",
      {{"price", 7.0}, {"is_discounted", 1}, {"discounted_price", QVariant()}, {"stock", 2.5}});
  add_product("D4", "خصم سالب", {{"price", 7.0}, {"is_discounted", 1}, {"discounted_price", -1.0}});

  // U+0336 is a combining stroke that is drawn over the character before it, so it follows each of
  // the eight characters of "1,500.00". The old price comes first, then two spaces, then the
  // discounted price.
  const QString struck =
      QString::fromUtf8("1\u0336,\u03365\u03360\u03360\u0336.\u03360\u03360\u0336");
  // The cells run stock, semi-wholesale, wholesale, special, cost, price, unit, name, barcode,
  // category, image, expiry; the index checks below rely on this order. A NULL wholesale price and
  // a special price of 0 both read "0.00".
  EXPECT_EQ(
      row_cells(only_row("D1"), Unit::piece, "ar"),
      (QStringList{"12", "1,300.00", "0.00", "0.00", "1,000.00", struck + "  1,200.00", _("piece"),
                   QString::fromUtf8("عصير"), "D1", "Drinks", _("pt_view_image"), "2027-01-31"}));
  EXPECT_EQ(row_cells(only_row("D1"), Unit::piece, "en")[7], "Juice");
  // No French name was stored, so the main name stands in.
  EXPECT_EQ(row_cells(only_row("D1"), Unit::piece, "fr")[7], QString::fromUtf8("عصير"));

  const QStringList d2 = row_cells(only_row("D2"), Unit::piece, "ar");
  EXPECT_EQ(d2[5], "7.00");  // a discount price of 0 shows the plain price
  EXPECT_EQ(d2[9], "-");     // the category no longer exists
  EXPECT_EQ(d2[10], _("pt_no_image"));
  EXPECT_EQ(d2[11], "-");
  EXPECT_EQ(row_cells(only_row("D3"), Unit::piece, "ar")[5], "7.00");  // NULL
  // Stock is not formatted like a price: 2.5 stays "2.5" and isn't padded to two decimals.
  EXPECT_EQ(row_cells(only_row("D3"), Unit::piece, "ar")[0], "2.5");
  EXPECT_EQ(row_cells(only_row("D4"), Unit::piece, "ar")[5], "7.00");  // below 0

  set_decimals(3);
  const QStringList three = row_cells(only_row("D1"), Unit::piece, "ar");
  EXPECT_EQ(three[4], "1,000.000");
  EXPECT_EQ(three[3], "0.00");  // unset prices keep their fixed text
  EXPECT_EQ(row_cells(only_row("D2"), Unit::piece, "ar")[5], "7.000");
}

TEST_F(ProductRowsTest, CartonRowTakesItsOwnFiguresAndFallsBackToThePiecePicture) {
  add_product("C1", "Soda",
              {{"unit", "قطعة|1"},
               {"can_sell_carton", 1},
               {"carton_price", 120.0},
               {"carton_cost", 100.0},
               {"carton_stock", 3},
               {"carton_is_discounted", 1},
               {"carton_discounted_price", 0.0},
               {"image_path", "pics/piece.jpg"},
               {"carton_image", ""},
               {"stock", 36}});
  add_product(
      "C2", "Water",
      {{"unit", "قطعة"}, {"carton_image", "pics/box.jpg"}, {"image_path", "pics/piece.jpg"}});
  add_product("C3", "Tea", {{"unit", ""}});

  const ProductRow c1 = only_row("C1");
  EXPECT_TRUE(c1.carton.enabled);
  // The carton's name is the part of the unit text before the first bar.
  EXPECT_EQ(c1.carton.name, QString::fromUtf8("قطعة"));
  EXPECT_EQ(c1.carton.image, "pics/piece.jpg");
  const QStringList cells = row_cells(c1, Unit::carton, "ar");
  EXPECT_EQ(cells[0], "3.0");  // a REAL column, shown as stored
  EXPECT_EQ(cells[4], "100.00");
  // The carton is marked as discounted at 0, and as with a piece that shows the plain price
  // without a struck one.
  EXPECT_EQ(cells[5], "120.00");
  EXPECT_EQ(cells[6], QString::fromUtf8("قطعة"));
  EXPECT_EQ(cells[10], _("pt_view_image"));
  EXPECT_EQ(cells[3], "0.00");

  EXPECT_FALSE(only_row("C2").carton.enabled);
  // "قطعة" has no bar, so it names no carton and the default word is used, even though the text is
  // not empty.
  EXPECT_EQ(only_row("C2").carton.name, QString::fromUtf8("كرتون"));
  EXPECT_EQ(only_row("C2").carton.image, "pics/box.jpg");
  EXPECT_EQ(only_row("C3").carton.name, QString::fromUtf8("كرتون"));
  EXPECT_EQ(carton_name(QString::fromUtf8("علبة|12|x")), QString::fromUtf8("علبة"));
  // A unit text that names no carton reads as the interface language's word.
  const test::LanguageGuard english("en");
  // The row is loaded again under the guard because the carton's name is a field of the row, not
  // something worked out when the cells are built.
  EXPECT_EQ(only_row("C3").carton.name, "Carton");
  EXPECT_EQ(row_cells(only_row("C3"), Unit::carton, "en")[6], "Carton");
  EXPECT_EQ(carton_name(QString::fromUtf8("علبة|12|x")), QString::fromUtf8("علبة"));
}

TEST(LowStock, ThresholdRules) {
  // One comparison explains each case: stock, with NULL as 0, is low when it is at or below the
  // minimum, with NULL as 5. A minimum of 0 is therefore not the same as none: stock 1 is fine
  // against 0 but would be low against NULL.
  const struct {
    std::optional<double> stock, min;
    bool low;
  } cases[] = {
      {5, std::nullopt, true},  // NULL minimum counts 5
      {6, std::nullopt, false},
      {0, 0, true},  // minimum 0: stock 0 is low
      {1, 0, false},
      {-2, 0, true},
      {4, 4, true},             // equal is low
      {std::nullopt, 0, true},  // NULL stock counts 0
      {std::nullopt, -1, false},
  };
  for (const auto& c : cases) {
    ProductRow row;
    row.piece.stock = c.stock;
    row.min_stock = c.min;
    // The -99 just marks a NULL in the failure message and takes no part in the check.
    EXPECT_EQ(is_low_stock(row), c.low) << c.stock.value_or(-99) << " " << c.min.value_or(-99);
  }
}

}  // namespace
}  // namespace pos::products
