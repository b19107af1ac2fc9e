/*
 * Checks how the editor turns stored units and piece quantities into form texts, and how it lists,
 * names and creates categories. Splitting a unit needs no set-up and runs as a plain test, while
 * the quantity and category tests run on EditorTest and so have a fresh database. Each table row
 * holds one input and the result expected for it.
 */
#include "products_editor/logic/product_form_logic.h"

#include <gtest/gtest.h>

#include "core/db.h"
#include "editor_fixture.h"

namespace pos::products {
namespace {

using test::EditorTest;

// Without a bar the count is "1", even for an empty unit, but a lone bar gives two empty parts.
// Blanks are kept: " box | 6" gives " box " and " 6".
TEST(SplitUnit, SplitsAtTheFirstBarOnly) {
  struct Case {
    QString unit, name, count;
  } cases[] = {
      {"علبة|12", "علبة", "12"},   {"قطعة", "قطعة", "1"}, {"a|b|c", "a", "b|c"}, {"|", "", ""},
      {" box | 6", " box ", " 6"}, {"", "", "1"},
  };
  for (const auto& c : cases) {
    const UnitText u = split_unit(c.unit);
    EXPECT_EQ(u.name, c.name) << c.unit.toStdString();
    EXPECT_EQ(u.count, c.count) << c.unit.toStdString();
  }
}

class CartonQuantities : public EditorTest {};

// 24 pieces at 12 a carton give "2.00", and a minimum of 6 gives "0.50". Empty quantities count as
// 0 and an empty count as 1, while a count that is zero, negative or not a number gives no result.
// Arabic digits are read like Latin ones.
TEST_F(CartonQuantities, DivideThePieceQuantitiesByThePiecesPerCarton) {
  struct Case {
    QString stock, min, count;
    std::optional<std::pair<QString, QString>> want;
  } cases[] = {
      {"24", "6", "12", std::make_pair(QString("2.00"), QString("0.50"))},
      {"24000", "0", "12", std::make_pair(QString("2000.00"), QString("0.00"))},
      {"24", "5", "", std::make_pair(QString("24.00"), QString("5.00"))},
      {"", "", "4", std::make_pair(QString("0.00"), QString("0.00"))},
      {"\u0662\u0664", "6", "12", std::make_pair(QString("2.00"), QString("0.50"))},
      {"24", "6", "0", std::nullopt},
      {"24", "6", "-3", std::nullopt},
      {"24", "6", "b|c", std::nullopt},
      {"x", "6", "12", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(carton_quantities(c.stock, c.min, c.count), c.want)
        << c.stock.toStdString() << " / " << c.count.toStdString();
}

class EditorCategories : public EditorTest {};

TEST_F(EditorCategories, ListLeavesOutRawMaterialsAndShowsTheLanguagesName) {
  const qint64 drinks = add_category("مشروبات", "Drinks", "Boissons");
  add_category("مواد أولية");
  // The empty English name has to fall back to the main name when the list is shown in English.
  const qint64 tools = add_category("أدوات", "", QString());
  const auto list = list_editor_categories();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].id, drinks);
  EXPECT_EQ(list[1].id, tools);
  EXPECT_EQ(category_display_name(list[0], "en"), "Drinks");
  EXPECT_EQ(category_display_name(list[0], "fr"), "Boissons");
  EXPECT_EQ(category_display_name(list[0], "ar"), "مشروبات");
  EXPECT_EQ(category_display_name(list[1], "en"), "أدوات");
  EXPECT_EQ(category_name_by_id(tools), "أدوات");
  EXPECT_FALSE(category_name_by_id(9999));
}

TEST_F(EditorCategories, FindOrCreateReusesAnExactNameAndInsertsOtherwise) {
  const qint64 drinks = add_category("مشروبات", "Drinks");
  EXPECT_EQ(find_or_create_category("مشروبات"), drinks);
  const qint64 created = find_or_create_category("Filters");
  EXPECT_NE(created, drinks);
  EXPECT_EQ(find_or_create_category("Filters"), created);
  auto conn = connect_db();
  const auto row =
      conn.fetch_one("SELECT name, name_en, image_path FROM categories WHERE id = ?", {created});
  ASSERT_TRUE(row);
  EXPECT_EQ(row->text(0), "Filters");
  EXPECT_TRUE(row->is_null(1));
  // The second call for the same name must not have inserted another row.
  EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM categories WHERE name = 'Filters'").toInt(), 1);
}

}  // namespace
}  // namespace pos::products
