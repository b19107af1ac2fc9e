/*
 * Checks how the product table's preferences are turned from stored text into column lists, sizes
 * and category maps, and back again. The plain tests call pure conversions; the ones on the
 * fixture go through the settings and categories of a fresh database. Reading is lenient, since a
 * stored text may hold anything, while writing brings the value back into its normal form.
 */
#include "products/logic/table_prefs.h"

#include <gtest/gtest.h>

#include "core/db.h"
#include "products_fixture.h"
#include "support/widget_test_util.h"

namespace pos::products {
namespace {

TEST(DisplayOrder, ExpiryStandsAtTheEndSideInBothDirections) {
  // The two lists are exact mirrors of each other, so a new column has to be added to both, at
  // opposite places.
  EXPECT_EQ(
      full_display_order(false),
      (QStringList{"expiry", "stock", "price_semi_wholesale", "price_wholesale", "price_special",
                   "cost", "price", "unit", "name", "barcode", "category", "image"}));
  EXPECT_EQ(
      full_display_order(true),
      (QStringList{"image", "category", "barcode", "name", "unit", "price", "cost", "price_special",
                   "price_wholesale", "price_semi_wholesale", "stock", "expiry"}));
}

TEST(HiddenColumns, StoredTextsAndWhatTheyHide) {
  // A list gives its strings and an object gives its keys; a bare value or broken JSON hides
  // nothing. A nested list or object voids the whole text, "cost" included, whereas a number is
  // skipped and an unknown name is kept.
  const struct {
    const char* stored;
    QSet<QString> hidden;
  } cases[] = {
      {"", {}},
      {R"(["cost", "stock"])", {"cost", "stock"}},
      {R"({"cost": 1, "unit": null})", {"cost", "unit"}},
      {R"("cost")", {}},
      {"42", {}},
      {"true", {}},
      {"null", {}},
      {"[cost", {}},
      {R"(["cost", ["stock"]])", {}},
      {R"(["cost", {"a": 1}])", {}},
      {R"(["cost", 7, "nosuch"])", {"cost", "nosuch"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(hidden_columns_from_text(QString::fromUtf8(c.stored)), c.hidden) << c.stored;

  const QStringList ltr = full_display_order(true);
  EXPECT_EQ(visible_columns(ltr, {"cost", "stock", "nosuch"}),
            (QStringList{"image", "category", "barcode", "name", "unit", "price", "price_special",
                         "price_wholesale", "price_semi_wholesale", "expiry"}));
  const QStringList all = column_keys();
  const QSet<QString> every(all.begin(), all.end());
  // Hiding every column would leave an empty table, so the name stays. The same holds when the
  // name is the one column not hidden.
  EXPECT_EQ(visible_columns(ltr, every), (QStringList{"name"}));
  QSet<QString> all_but_name = every;
  all_but_name.remove("name");
  EXPECT_EQ(visible_columns(full_display_order(false), all_but_name), (QStringList{"name"}));
  // Only by editing the file can the name be hidden; the table then follows the file.
  EXPECT_FALSE(visible_columns(ltr, {"name"}).contains("name"));
}

class TablePrefsTest : public test::ProductsTest {};

TEST_F(TablePrefsTest, HiddenColumnsAreWrittenInDefinitionOrderWithoutTheName) {
  EXPECT_EQ(hidden_columns_json({}), "[]");
  // The output follows the column definitions, not the order given, and drops both the name and
  // unknown keys.
  EXPECT_EQ(hidden_columns_json({"expiry", "name", "stock", "nosuch", "cost"}),
            R"(["stock", "cost", "expiry"])");
  ASSERT_TRUE(store_hidden_columns({"unit", "price_wholesale"}));
  EXPECT_EQ(get_setting(kHiddenColumnsKey), R"(["price_wholesale", "unit"])");
  EXPECT_EQ(load_hidden_columns(), (QSet<QString>{"unit", "price_wholesale"}));
}

TEST_F(TablePrefsTest, TextSizeIsReadUnclampedAndStoredClamped) {
  // Blanks around the number and a plus sign are accepted; text that is no whole number reads as
  // 0.
  const struct {
    const char* stored;
    int delta;
  } reads[] = {{"", 0}, {"9", 9}, {" -2 ", -2}, {"+3", 3}, {"abc", 0}, {"2.5", 0}, {"-20", -20}};
  for (const auto& r : reads) {
    set_setting(kFontDeltaKey, QString::fromLatin1(r.stored));
    EXPECT_EQ(load_table_font_delta(), r.delta) << r.stored;
  }
  // The sizes are row height 40 + 3 × delta, font 11 + delta and header 12 + delta. For 9 that is
  // 67, 20 and 21; for -20 each would fall below 1 and is held at 1.
  EXPECT_EQ(table_base_sizes(9), (TableSizes{67, 20, 21}));
  EXPECT_EQ(table_base_sizes(0), (TableSizes{40, 11, 12}));
  EXPECT_EQ(table_base_sizes(-3), (TableSizes{31, 8, 9}));
  EXPECT_EQ(table_base_sizes(-20), (TableSizes{1, 1, 1}));

  // The step is added first and the result is then limited to -3 to 6: 9 - 1 = 8 becomes 6, and
  // -20 + 1 = -19 becomes -3.
  EXPECT_EQ(stepped_font_delta(9, -1), 6);
  EXPECT_EQ(stepped_font_delta(9, 1), 6);
  EXPECT_EQ(stepped_font_delta(6, 1), 6);
  EXPECT_EQ(stepped_font_delta(-3, -1), -3);
  EXPECT_EQ(stepped_font_delta(-20, 1), -3);
  EXPECT_EQ(stepped_font_delta(0, 1), 1);
  ASSERT_TRUE(store_table_font_delta(-3));
  EXPECT_EQ(get_setting(kFontDeltaKey), "-3");
}

TEST_F(TablePrefsTest, CategoryMapsKeepTheFirstPlaceAndTheLastIdOfASharedName) {
  const qint64 a = add_category("مشروبات", "Drinks");
  add_category(QString::fromUtf8("مواد أولية"), "Raw");
  const qint64 b = add_category("حلويات", "");
  const qint64 c = add_category("عصائر", "Drinks");

  // Two categories read "Drinks" in English. The name keeps the place of the first but leads to
  // the id of the last, and the first id has no display name at all. The category with an empty
  // English name shows its main name, and the raw materials category is left out.
  const CategoryMaps en = category_maps("en");
  EXPECT_EQ(en.display_to_id.keys(), (QStringList{"Drinks", QString::fromUtf8("حلويات")}));
  EXPECT_EQ(en.display_to_id.id("Drinks"), c);
  EXPECT_EQ(en.id_to_display.value(c), "Drinks");
  EXPECT_FALSE(en.id_to_display.contains(a));
  EXPECT_EQ(en.id_to_display.value(b), QString::fromUtf8("حلويات"));
  EXPECT_EQ(en.id_to_display.size(), 2);

  const CategoryMaps ar = category_maps("ar");
  // In Arabic the two names differ, so both categories are listed.
  EXPECT_EQ(ar.display_to_id.keys(),
            (QStringList{QString::fromUtf8("مشروبات"), QString::fromUtf8("حلويات"),
                         QString::fromUtf8("عصائر")}));
}

TEST_F(TablePrefsTest, OnlyRawMaterialsGivesEmptyMaps) {
  add_category(QString::fromUtf8("مواد أولية"));
  const CategoryMaps maps = category_maps("ar");
  EXPECT_TRUE(maps.display_to_id.empty());
  EXPECT_TRUE(maps.id_to_display.isEmpty());
}

}  // namespace
}  // namespace pos::products
