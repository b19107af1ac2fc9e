// Which product a code, a name or a stored line stands for when names repeat, as sales,
// purchases, production and the reports ask it.
#include "catalog/logic/product_lookup.h"

#include <gtest/gtest.h>

#include "catalog/logic/product_catalog.h"
#include "core/db.h"
#include "core/qstring_printer.h"
#include "support/language_guard.h"
#include "support/temp_program_dir.h"

namespace pos::catalog {
namespace {

class ProductLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two products share "Tea", and one's barcode is the other's name.
    conn.execute(
        "INSERT INTO products (barcode, name, name_en, unit, price, cost, stock) VALUES "
        "('T1', 'Tea', 'Green tea', 'كرتون|12', 10, 6, 24), "
        "('T2', 'Tea', NULL, 'قطعة', NULL, NULL, NULL), "
        "('Tea', 'Coffee', NULL, 'قطعة', 30, 20, 5)");
  }
  test::TempProgramDir dir;
  db::Connection conn = connect_db();
};

TEST_F(ProductLookupTest, ALineFindsItsBarcodeElseTheProductTheCatalogueGivesItsName) {
  struct Case {
    QString barcode, name;
    std::optional<QString> found;
  };
  const Case cases[] = {
      {"T2", "Coffee", "T2"},  // the barcode wins over the name
      {"", "Tea", "T2"},       // no barcode: the last product of the name, as the reports
      {"", "Tea (كرتون)", "T2"},
      {"", "Coffee", "Tea"},
      {"gone", "Tea", std::nullopt},  // a stored barcode that is gone finds nothing
      {"", "tea", std::nullopt},      // names compare exactly
      {"", "", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto p = line_product(conn, c.barcode, c.name);
    EXPECT_EQ(p ? std::optional<QString>(p->barcode) : std::nullopt, c.found)
        << c.barcode.toStdString() << " / " << c.name.toStdString();
  }
}

TEST_F(ProductLookupTest, AFoundProductCarriesItsFiguresWithNullAsZero) {
  const auto t1 = product_by_barcode(conn, "T1");
  ASSERT_TRUE(t1);
  EXPECT_EQ(t1->unit, "كرتون|12");
  EXPECT_EQ(t1->names, (QStringList{"Tea", "Green tea", ""}));
  EXPECT_EQ(t1->price, 10.0);
  EXPECT_EQ(t1->cost, 6.0);
  EXPECT_EQ(t1->stock, 24.0);
  const auto t2 = product_by_barcode(conn, "T2");
  ASSERT_TRUE(t2);
  EXPECT_EQ(t2->price, 0.0);
  EXPECT_EQ(t2->cost, 0.0);
  EXPECT_EQ(t2->stock, 0.0);
  EXPECT_FALSE(product_by_barcode(conn, ""));
}

TEST_F(ProductLookupTest, ManyBarcodesAreReadAtOnceAndMissingOnesLeftOut) {
  const auto found = products_by_barcodes(conn, {"T2", "gone", "Tea"});
  EXPECT_EQ(found.size(), 2);
  EXPECT_EQ(found.value("Tea").names.value(0), "Coffee");
  EXPECT_TRUE(found.contains("T2"));
  EXPECT_TRUE(products_by_barcodes(conn, {}).isEmpty());
}

TEST_F(ProductLookupTest, UnitPricesComeByBarcodeElseTheFirstOfTheName) {
  conn.execute(
      "UPDATE products SET price_wholesale = 8, can_sell_carton = 1, carton_price = 110, "
      "carton_price_special = NULL "
      "WHERE barcode = 'T1'");
  const auto by_name = find_unit_prices(conn, "", "Tea");
  ASSERT_TRUE(by_name);
  EXPECT_EQ(by_name->barcode, "T1");
  EXPECT_TRUE(by_name->can_sell_carton);
  EXPECT_EQ(by_name->piece_prices[price_type_index(QString::fromUtf8(kWholesale))], 8.0);
  EXPECT_EQ(by_name->carton_prices[0], 110.0);
  EXPECT_FALSE(by_name->carton_prices[1]);  // NULL stays absent
  const auto t2 = find_unit_prices(conn, "T2", "ignored");
  ASSERT_TRUE(t2);
  EXPECT_FALSE(t2->piece_prices[0]);
  EXPECT_FALSE(find_unit_prices(conn, "gone", "Tea"));
}

TEST_F(ProductLookupTest, TheCatalogueLetsTheLastOfANameDecide) {
  const ProductCatalog catalog(conn);
  struct Case {
    std::string name, barcode;
    const char* found;  // the product's unit, to tell T1 from T2; null for none
  };
  const Case cases[] = {
      {"Tea", "", "قطعة"},          // T2, the last "Tea"
      {"Tea", "T1", "كرتون|12"},    // the barcode first
      {"Tea", "gone", "قطعة"},      // an unknown barcode falls back to the name
      {"Tea (كرتون)", "", "قطعة"},  // the name without its unit
      {"Milk (كرتون)", "", nullptr}, {"Coffee", "", "قطعة"},
  };
  for (const Case& c : cases) {
    const ProductEntry* e = catalog.find(c.name, c.barcode);
    if (!c.found) {
      EXPECT_EQ(e, nullptr) << c.name;
      continue;
    }
    ASSERT_NE(e, nullptr) << c.name;
    EXPECT_EQ(e->unit, c.found) << c.name;
  }
  EXPECT_EQ(catalog.size(), 3u);
}

TEST_F(ProductLookupTest, ACatalogueLabelTranslatesByTheFirstOfAName) {
  {
    test::LanguageGuard english(QStringLiteral("en"));
    const ProductCatalog catalog(conn);
    EXPECT_EQ(catalog.product_label("Tea"), "Green tea");
    EXPECT_EQ(catalog.product_label("Unknown"), "Unknown");
  }
  const ProductCatalog arabic(conn);
  EXPECT_EQ(arabic.product_label("Tea"), "Tea");
}

}  // namespace
}  // namespace pos::catalog
