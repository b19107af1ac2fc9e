// The product side of the sales screen on a fixture database: scans by code or exact name,
// prices by customer type, the search and the category loads.
#include "catalog/logic/product_lookup.h"

#include <QStringList>

#include "core/db.h"
#include "sales/logic/sale_categories.h"
#include "sales_fixture.h"

namespace pos::test {
namespace {

using catalog::price_by_type;
using catalog::PriceQuad;

// Seeds small product and category tables and checks what the sales screen gets from them: the
// price for a customer type, the product behind a scan, the rows of the search and category grids,
// and the category strip. Scans match a whole code or name, while the search matches parts of
// them; both then pick a price by type and a name by language. The language is shared state set
// through set_language, so tests that check translated names set it before the lookup.
const QString kRetail = QString::fromUtf8(catalog::kRetail);
const QString kSpecial = QString::fromUtf8(catalog::kSpecial);
const QString kWholesale = QString::fromUtf8(catalog::kWholesale);
const QString kSemi = QString::fromUtf8(catalog::kSemiWholesale);

TEST(PriceByType, EachTypeTakesItsOwnPriceAndRefusesMissingOnes) {
  struct Case {
    PriceQuad prices;
    QString type;
    std::optional<double> expected;
  };
  // The order is retail, special, wholesale, semi-wholesale. The four values differ, so a swapped
  // field shows up as a wrong price.
  const PriceQuad full{100.0, 90.0, 80.0, 85.0};
  const std::vector<Case> cases = {
      {full, kRetail, 100.0},
      {full, kSpecial, 90.0},
      {full, kWholesale, 80.0},
      {full, kSemi, 85.0},
      // Retail is returned as stored, 0 and absent included.
      {{0.0, 90.0, 80.0, 85.0}, kRetail, 0.0},
      {{std::nullopt, 90.0, 80.0, 85.0}, kRetail, std::nullopt},
      // The other types never fall back to retail.
      {{100.0, 0.0, 0.0, -5.0}, kSpecial, std::nullopt},
      {{100.0, 0.0, 0.0, -5.0}, kWholesale, std::nullopt},
      {{100.0, 0.0, 0.0, -5.0}, kSemi, std::nullopt},
      {{100.0, std::nullopt, std::nullopt, std::nullopt}, kWholesale, std::nullopt},
      // A word that is none of the four is retail, unchecked.
      {full, QStringLiteral("wholesale"), 100.0},
      {{0.0, 90.0, 80.0, 85.0}, QString(), 0.0},
  };
  for (const auto& c : cases) {
    // Optionals are compared whole, so a stored 0 and a missing price count as different results.
    EXPECT_EQ(price_by_type(c.prices, c.type), c.expected) << c.type.toStdString();
  }
}

// Product 111 has a different price for each type and a different name for each language, so an
// answer shows which field was read. Bread has empty translations, Flour is a raw material, and
// 444 is named like the first product's barcode.
class ProductLookupTest : public SalesTest {
 protected:
  void SetUp() override {
    SalesTest::SetUp();
    add_product({.barcode = "111",
                 .name = "حليب",
                 .price = 100.0,
                 .price_special = 90.0,
                 .price_wholesale = 80.0,
                 .price_semi_wholesale = 85.0,
                 .name_en = "Milk",
                 .name_fr = "Lait"});
    add_product({.barcode = "222", .name = "Bread", .price = 20.0, .name_en = "", .name_fr = ""});
    add_product({.barcode = "333", .name = "Flour", .price = 5.0, .is_raw_material = 1});
    // Its name is another product's barcode.
    add_product({.barcode = "444", .name = "111", .price = 1.0});
  }
};

TEST_F(ProductLookupTest, ScanFindsByBarcodeOrExactNameInAnyLanguage) {
  struct Case {
    const char* lang;
    QString text;
    std::optional<QString> barcode;
    QString shown;
  };
  // The name that matches need not be the one shown: in English, "Lait" finds 111 by its French
  // name and shows "Milk".
  const std::vector<Case> cases = {
      {"ar", "111", "111", "حليب"},
      {"ar", "  111\t", "111", "حليب"},
      {"ar", "حليب", "111", "حليب"},
      {"ar", "Milk", "111", "حليب"},
      {"ar", "Lait", "111", "حليب"},
      {"en", "Lait", "111", "Milk"},
      {"fr", "Milk", "111", "Lait"},
      // An empty translation shows the stored name.
      {"en", "222", "222", "Bread"},
      {"fr", "Bread", "222", "Bread"},
      // Raw materials are sold by scan like any product.
      {"ar", "333", "333", "Flour"},
      // A code that is one product's barcode and another's name finds the barcode's product.
      {"ar", "111", "111", "حليب"},
      // Equality only: no partial match, case counts.
      {"ar", "Mil", std::nullopt, {}},
      {"ar", "milk", std::nullopt, {}},
      {"ar", "   ", std::nullopt, {}},
      {"ar", "", std::nullopt, {}},
  };
  auto conn = connect_db();
  for (const auto& c : cases) {
    // The shown name follows the language at the time of the lookup, so it is set for each case
    // while the connection stays the same.
    set_language(c.lang);
    const auto found = catalog::scan_lookup(conn, c.text, kRetail);
    // Past this check both sides are set or both are empty, so a found product has an expected
    // barcode to compare with.
    ASSERT_EQ(found.has_value(), c.barcode.has_value()) << c.text.toStdString();
    if (!found) continue;
    EXPECT_EQ(found->barcode, *c.barcode);
    EXPECT_EQ(found->display_name, c.shown) << c.lang;
  }
}

TEST_F(ProductLookupTest, ScanPricesByEachPriceType) {
  auto conn = connect_db();
  const std::vector<std::pair<QString, std::optional<double>>> cases = {
      {kRetail, 100.0}, {kSpecial, 90.0}, {kWholesale, 80.0}, {kSemi, 85.0}};
  for (const auto& [type, price] : cases) {
    EXPECT_EQ(catalog::scan_lookup(conn, "Lait", type)->price, price) << type.toStdString();
  }
  // Bread has no wholesale price: found, but not sold to that customer type.
  const auto bread = catalog::scan_lookup(conn, "222", kWholesale);
  ASSERT_TRUE(bread);
  EXPECT_FALSE(bread->price);
}

TEST_F(ProductLookupTest, CardChargesTheDiscountedPriceItShows) {
  struct Case {
    std::optional<double> price;
    bool is_discounted;
    std::optional<double> discounted;
    bool applies;
    std::optional<double> charged;
  };
  // A discount needs both the flag and a stored price other than 0. It replaces a price the
  // customer type already has, 100 becoming 80, but never stands in for a missing one, as the last
  // case shows.
  const std::vector<Case> cases = {
      {100.0, true, 80.0, true, 80.0},
      {100.0, true, 0.0, false, 100.0},
      {100.0, true, std::nullopt, false, 100.0},
      {100.0, false, 80.0, false, 100.0},
      // No price for the customer's type: nothing to charge, discount or not.
      {std::nullopt, true, 80.0, true, std::nullopt},
  };
  for (const auto& c : cases) {
    catalog::PreparedProduct p;
    p.price = c.price;
    p.is_discounted = c.is_discounted;
    p.discounted_price = c.discounted;
    EXPECT_EQ(catalog::discount_applies(p), c.applies);
    EXPECT_EQ(catalog::card_price(p), c.charged);
  }
}

// Keeps the row order, so comparing the lists checks sorting as well as membership.
QStringList barcodes(const std::vector<catalog::PreparedProduct>& rows) {
  QStringList out;
  for (const auto& r : rows) out << r.barcode;
  return out;
}

// The first letters of the names fix the sorted order: a-juice, b-water, c-cake, d-candy, e-loose.
// The raw materials start with 0 and would lead their group if they were let in, and r2 is also
// pinned to show that a pin does not admit it. n1 has a NULL raw material flag and no category,
// and still counts as sellable.
class ProductGridTest : public SalesTest {
 protected:
  void SetUp() override {
    SalesTest::SetUp();
    drinks = add_category("مشروبات");
    snacks = add_category("حلويات");
    add_product({.barcode = "d1", .name = "b-water", .category_id = drinks});
    add_product({.barcode = "d2", .name = "a-juice", .name_fr = "Jus", .category_id = drinks});
    add_product({.barcode = "s1", .name = "c-cake", .category_id = snacks, .is_pinned = 1});
    add_product({.barcode = "s2", .name = "d-candy", .category_id = snacks});
    add_product({.barcode = "n1", .name = "e-loose", .is_raw_material = QVariant()});
    add_product({.barcode = "r1", .name = "0-sugar", .category_id = drinks, .is_raw_material = 1});
    add_product({.barcode = "r2",
                 .name = "0-salt",
                 .category_id = drinks,
                 .is_pinned = 1,
                 .is_raw_material = 1});
  }
  qint64 drinks = 0;
  qint64 snacks = 0;
};

TEST_F(ProductGridTest, SearchListsSellableMatchesPinnedFirstByStoredName) {
  auto conn = connect_db();
  struct Case {
    QString text;
    QStringList expected;
  };
  // s1 leads because it is pinned, and the rest follow by stored name. "d" finds d2, d1 and d4 by
  // barcode and s2 by its name d-candy. "%" acts as a wildcard and gives the same list as empty
  // text.
  const std::vector<Case> cases = {
      {"", {"s1", "d2", "d1", "d4", "s2", "n1"}},
      {"   ", {"s1", "d2", "d1", "d4", "s2", "n1"}},
      {"juice", {"d2"}},
      {"JUICE", {"d2"}},
      {"jus", {"d2"}},  // French name, searched in every language
      {"d", {"d2", "d1", "d4", "s2"}},
      {"%", {"s1", "d2", "d1", "d4", "s2", "n1"}},
      // Raw materials never, even by their full barcode.
      {"r1", {}},
      {"sugar", {}},
      {"zzz", {}},
  };
  // Must be added before the loop, since the expected lists count on it. Its name c-soda puts it
  // between b-water and d-candy.
  add_product({.barcode = "d4", .name = "c-soda", .category_id = drinks, .is_pinned = 0});
  for (const auto& c : cases) {
    EXPECT_EQ(barcodes(catalog::search_products(conn, c.text, kRetail)), c.expected)
        << c.text.toStdString();
  }
}

TEST_F(ProductGridTest, SearchStopsAtThirtyAndNumbersRows) {
  for (int i = 0; i < 40; ++i) {
    // Padding to two digits makes text order equal number order; without it x10 would sort before
    // x2 and the cut at thirty would keep other rows.
    add_product({.barcode = QStringLiteral("x%1").arg(i, 2, 10, QLatin1Char('0')),
                 .name = QStringLiteral("x%1").arg(i, 2, 10, QLatin1Char('0'))});
  }
  auto conn = connect_db();
  const auto rows = catalog::search_products(conn, "x", kRetail);
  ASSERT_EQ(rows.size(), 30u);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(rows[i].index, i);
  EXPECT_EQ(rows[0].barcode, "x00");
  // Empty text matches 45 sellable products here, the 40 new ones and 5 from SetUp, and is cut at
  // the same limit.
  EXPECT_EQ(catalog::search_products(conn, "", kRetail).size(), 30u);
}

TEST_F(ProductGridTest, CategoryLoadAddsPinnedProductsAndHasNoLimit) {
  for (int i = 0; i < 40; ++i) {
    add_product({.barcode = QStringLiteral("m%1").arg(i),
                 .name = QStringLiteral("m%1").arg(i),
                 .category_id = snacks});
  }
  auto conn = connect_db();
  // s1 belongs to snacks and comes in only through its pin. r1 and r2 are in drinks but stay out,
  // even though r2 is pinned.
  EXPECT_EQ(barcodes(catalog::load_category_products(conn, drinks, kRetail)),
            (QStringList{"s1", "d2", "d1"}));
  // The 40 new products plus s1 and s2; s1 is both pinned and in this category, yet is counted
  // once.
  EXPECT_EQ(catalog::load_category_products(conn, snacks, kRetail).size(), 42u);
  // A category that is gone lists the pinned products only.
  EXPECT_EQ(barcodes(catalog::load_category_products(conn, 9999, kRetail)), QStringList{"s1"});
  // "All": none or 0, every sellable product.
  EXPECT_EQ(catalog::load_category_products(conn, std::nullopt, kRetail).size(), 45u);
  // The 42 above plus d1, d2 and n1, which has no category.
  EXPECT_EQ(catalog::load_category_products(conn, 0, kRetail).size(), 45u);
}

TEST_F(ProductGridTest, PreparedRowsCarryNamePriceAndFlags) {
  add_product({.barcode = "p1",
               .name = "f-promo",
               .price = 50.0,
               .price_wholesale = QVariant(),
               .name_en = "Promo",
               .category_id = drinks,
               .is_discounted = 1,
               .discounted_price = 40.0,
               .image_path = "assets/p1.jpg"});
  set_language("en");
  auto conn = connect_db();
  const auto rows = catalog::load_category_products(conn, drinks, kWholesale);
  // Looked up by barcode because its position depends on how the names sort.
  const auto it = std::find_if(rows.begin(), rows.end(), [](auto& r) { return r.barcode == "p1"; });
  ASSERT_NE(it, rows.end());
  EXPECT_EQ(it->display_name, "Promo");
  EXPECT_FALSE(it->price);  // no wholesale price
  EXPECT_EQ(it->image_path, "assets/p1.jpg");
  EXPECT_TRUE(it->is_discounted);
  // The stored discount is carried as it is, even though this customer type has no price to apply
  // it to.
  EXPECT_EQ(it->discounted_price, 40.0);
  // The index is the position in this result, not a stored number.
  EXPECT_EQ(it->index, static_cast<int>(it - rows.begin()));
  EXPECT_TRUE(rows.front().is_pinned);
  // The French name is used only in French; English falls back to the stored name.
  const auto juice = catalog::search_products(conn, "juice", kRetail);
  ASSERT_EQ(juice.size(), 1u);
  EXPECT_EQ(juice[0].display_name, "a-juice");
}

TEST_F(ProductGridTest, CategoryStripSkipsRawMaterialsAndNamelessRows) {
  add_category(QString::fromUtf8(catalog::kRawMaterialsCategory));
  add_category("");
  add_category(QVariant());
  const qint64 fr_only = add_category("أدوات", "Tools", "", "assets/tools.png");
  set_language("fr");
  auto conn = connect_db();
  const auto cats = sales::load_sale_categories(conn);
  // SetUp adds two categories and this test four; the raw materials one and the two without a name
  // drop out, leaving three.
  ASSERT_EQ(cats.size(), 3u);
  // The strip follows the order of adding: sorted by name, "أدوات" would come first, not last.
  EXPECT_EQ(cats[0].id, drinks);
  EXPECT_EQ(cats[2].id, fr_only);
  EXPECT_EQ(cats[2].display_name, "أدوات");
  EXPECT_EQ(cats[2].image_path, "assets/tools.png");
  set_language("en");
  // The same connection gives the English name after the switch, so names are chosen at each load.
  EXPECT_EQ(sales::load_sale_categories(conn)[2].display_name, "Tools");
}

TEST(GridColumns, StoredTextClampedToThreeToEight) {
  // Text that is not a whole number gives 5, so "4.5" is not cut to 4. Whole numbers are clamped:
  // "12" becomes 8 and "-3" becomes 3. Spaces around the number are ignored and Arabic digits are
  // read.
  const std::vector<std::pair<QString, int>> cases = {
      {"5", 5},   {"12", 8}, {"2", 3},   {"0", 3}, {"-3", 3}, {"-1", 3}, {"abc", 5},
      {"4.5", 5}, {"", 5},   {" 6 ", 6}, {"٧", 7}, {"8", 8},  {"3", 3}};
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(sales::grid_columns_from_setting(text), expected) << text.toStdString();
  }
}

}  // namespace
}  // namespace pos::test
