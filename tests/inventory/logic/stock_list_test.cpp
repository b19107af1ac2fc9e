// The current-stock list: statuses, the search and the category filter over any of the three
// category names.
#include "inventory/logic/stock_list.h"

#include <gtest/gtest.h>

#include "inventory_fixture.h"
#include "support/widget_test_util.h"

namespace pos::inventory {
namespace {

class StockListTest : public test::InventoryTest {};

// The zero test comes before the minimum test: -3 lies above a minimum of -10 and is still Out.
// The stock isn't rounded either, as 0.5 with a minimum of 0 counts as Available.
TEST(StockStatusTest, OutAtOrBelowZeroLowAtOrBelowTheMinimum) {
  // Has a type but no value. As stock it counts as Out, and as a minimum it behaves like 5, not 0:
  // a stock of 5 is Low and 6 is Available.
  const QVariant null_value{QMetaType(QMetaType::Double)};
  struct Case {
    QVariant stock, min;
    StockStatus status;
  };
  const Case cases[] = {
      {0, 5, StockStatus::Out},
      {-3, -10, StockStatus::Out},
      {5, 5, StockStatus::Low},
      {6, 5, StockStatus::Available},
      {null_value, 5, StockStatus::Out},
      {5, null_value, StockStatus::Low},
      {6, null_value, StockStatus::Available},
      {0.5, 0, StockStatus::Available},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stock_status(c.stock, c.min), c.status)
        << c.stock.toString().toStdString() << "/" << c.min.toString().toStdString();
  }
}

TEST_F(StockListTest, FilterMatchesAnyOfTheThreeCategoryNames) {
  const qint64 drinks = add_category("مشروبات", "Drinks", "Boissons");
  const qint64 plain = add_category("مواد أولية");
  const qint64 blank = add_category("", "Ghost");
  add_product({.barcode = "1",
               .name = "ماء",
               .stock = 1250,
               .price = 1250,
               .category_id = drinks,
               .name_en = "Water"});
  // A raw material is still part of the stock list, so it counts towards the four rows expected
  // below.
  add_product(
      {.barcode = "2", .name = "دقيق", .stock = 2.5, .category_id = plain, .raw_material = 1});
  add_product({.barcode = "3", .name = "لا شيء", .category_id = blank});
  add_product({.barcode = "4", .name = "يتيم", .category_id = 999});
  auto c = conn();

  // The indexes below rely on the rows coming back as barcodes 1 to 4, which is also the order
  // they were added in.
  const auto all = list_stock(c, "", std::nullopt, "en");
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].name, "Water");
  EXPECT_EQ(all[0].category, "Drinks");
  EXPECT_EQ(all[0].stock_text, "1250");
  EXPECT_EQ(all[0].price, 1250.0);
  EXPECT_EQ(all[1].stock_text, "2.5");
  EXPECT_EQ(all[1].category, "مواد أولية");  // no English name: the base name
  EXPECT_EQ(all[2].category, "");            // empty base name: no category
  EXPECT_EQ(all[3].category, "");            // a category that does not exist

  for (const char* text : {"مشروبات", "Drinks", "Boissons"}) {
    const auto rows = list_stock(c, "", QString::fromUtf8(text), "ar");
    ASSERT_EQ(rows.size(), 1u) << text;
    EXPECT_EQ(rows[0].barcode, "1");
  }
  // The category must match exactly, case included, while the search text matches part of a name
  // in either case. The search text isn't trimmed, so the blank after "water" finds nothing.
  EXPECT_TRUE(list_stock(c, "", QStringLiteral("drinks"), "en").empty());
  EXPECT_EQ(list_stock(c, "wat", std::nullopt, "en").size(), 1u);
  EXPECT_TRUE(list_stock(c, "water ", std::nullopt, "en").empty());

  // The category list follows other rules than the rows: Ghost appears here by its English name,
  // though its product shows no category. Without a name in the language asked for, the base name
  // stands in, and an empty one keeps its place in the list.
  EXPECT_EQ(get_categories_list(c, "en"), (QStringList{"Drinks", "مواد أولية", "Ghost"}));
  EXPECT_EQ(get_categories_list(c, "fr"), (QStringList{"Boissons", "مواد أولية", ""}));
  EXPECT_EQ(get_categories_list(c, "ar"), (QStringList{"مشروبات", "مواد أولية", ""}));
}

}  // namespace
}  // namespace pos::inventory
