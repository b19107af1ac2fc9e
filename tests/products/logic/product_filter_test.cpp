/*
 * Checks the category choices offered for the product list and the rows that a chosen filter
 * loads, against a real database. filter_choices builds the names to display and a map back to the
 * stored names; filter_query turns the low-stock flag and the chosen or typed text into a query
 * with the help of that map; load_product_rows runs it. The choices have to be built after the
 * categories are added, since they are read from the database.
 */
#include "products/logic/product_filter.h"

#include <gtest/gtest.h>

#include "core/db.h"
#include "products_fixture.h"

namespace pos::products {
namespace {

// The caller supplies this label; it comes first in every expected list and, when chosen, puts no
// limit on the category.
const QString kAll = QStringLiteral("All");

class ProductFilterTest : public test::ProductsTest {
 protected:
  // Returns barcodes in the order the rows are loaded, and the tests compare that order too.
  QStringList barcodes(const ProductsQuery& query) {
    auto conn = connect_db();
    QStringList out;
    for (const ProductRow& row : load_product_rows(conn, query, 0, 1000)) out << row.barcode;
    return out;
  }
};

TEST_F(ProductFilterTest, OffersEveryNamedCategoryButRawMaterialsInItsLanguage) {
  add_category(QString::fromUtf8("مشروبات"), "Drinks", "Boissons");
  add_category(QString::fromUtf8("مواد أولية"), "Raw", "Brut");
  add_category("Snacks");  // no English or French name
  add_category("");
  // Both entries stay in the English list, but the map can hold one stored name per display name,
  // and the later category wins: "Drinks" leads to "Sweets".
  add_category("Sweets", "Drinks");  // shares its English name with the first
  {
    auto conn = connect_db();
    // Neither this category nor the one with the empty name may appear in a list.
    conn.execute(QStringLiteral("INSERT INTO categories (name) VALUES (NULL)"));
    conn.commit();
  }
  struct Case {
    const char* lang;
    QStringList display_list;
    QString drinks_raw;
  };
  // A category without a name in the chosen language falls back to its stored one, as "Snacks"
  // does. Arabic lists the stored names, so "Drinks" is no key there and looks up as an empty
  // string.
  const Case cases[] = {
      {"ar", {kAll, QString::fromUtf8("مشروبات"), "Snacks", "Sweets"}, QString()},
      {"en", {kAll, "Drinks", "Snacks", "Drinks"}, "Sweets"},
      {"fr", {kAll, "Boissons", "Snacks", "Sweets"}, QString()},
  };
  for (const Case& c : cases) {
    const FilterChoices choices = filter_choices(kAll, QString::fromLatin1(c.lang));
    EXPECT_EQ(choices.display_list, c.display_list) << c.lang;
    EXPECT_EQ(choices.display_to_raw.value("Drinks"), c.drinks_raw) << c.lang;
    EXPECT_EQ(choices.display_to_raw.value("Snacks"), "Snacks") << c.lang;
  }
}

TEST_F(ProductFilterTest, RowsPerChoice) {
  const qint64 drinks = add_category(QString::fromUtf8("مشروبات"), "Drinks", "Boissons");
  const qint64 snacks = add_category("Snacks");
  // Low means stock at or below the minimum: 5 of 5 is low. Products 4 and 5 have no minimum and
  // sit on both sides of the assumed 5, so 5 left is low and 6 left is not.
  add_product("1", "cola low", {{"stock", 2}, {"min_stock", 5}, {"category_id", drinks}});
  add_product("2", "water plenty", {{"stock", 40}, {"min_stock", 5}, {"category_id", drinks}});
  add_product("3", "chips at minimum", {{"stock", 5}, {"min_stock", 5}, {"category_id", snacks}});
  add_product("4", "no minimum, 5 left", {{"stock", 5}, {"min_stock", QVariant()}});
  add_product("5", "no minimum, 6 left", {{"stock", 6}, {"min_stock", QVariant()}});
  add_product("6", "raw flour low", {{"stock", 0}, {"is_raw_material", 1}});
  add_product("7", "no category plenty", {{"stock", 99}});
  const FilterChoices en = filter_choices(kAll, "en");
  struct Case {
    const char* name;
    bool low;
    QString category;
    QStringList want;
  };
  const Case cases[] = {
      {"nothing chosen: every product, raw materials too",
       false,
       kAll,
       {"1", "2", "3", "4", "5", "6", "7"}},
      {"low stock, a missing minimum counting as 5", true, kAll, {"1", "3", "4", "6"}},
      {"a category by its display name", false, "Drinks", {"1", "2"}},
      {"both", true, "Drinks", {"1"}},
      {"the stored name typed in", false, QString::fromUtf8("مشروبات"), {"1", "2"}},
      {"a category without a display name of its own", false, "Snacks", {"3"}},
      {"typed text that names no category", false, "drinks", {}},
      {"typed text that looks like SQL is only a value", false, "x' OR '1'='1", {}},
  };
  for (const Case& c : cases) {
    // Text that is no display name is compared with the stored names as it stands, including case,
    // so "drinks" finds nothing.
    const ProductsQuery query = filter_query(c.low, c.category, en);
    EXPECT_EQ(barcodes(query), c.want) << c.name;
  }
  // The search text of the list plays no part in a filter.
  ProductsQuery query = filter_query(false, "Drinks", en);
  query.search = QStringLiteral("nothing like this");
  EXPECT_EQ(barcodes(query), (QStringList{"1", "2"}));
}

}  // namespace
}  // namespace pos::products
