// Recipes and raw materials: the picker's search, saving with its checks in order, the soft
// delete, the two repairs of the materials list, and the material dialog's writes.
#include "manufacturing/logic/recipes.h"

#include <gtest/gtest.h>

#include "manufacturing/logic/raw_materials.h"
#include "production_fixture.h"
#include "support/temp_program_dir.h"

namespace pos::manufacturing {
namespace {

using test::product;
using test::recipe;

// Runs the recipe and raw material functions directly against the database of a temporary program
// directory, with no widgets. A test seeds rows with product() and recipe(), calls one function,
// then reads the tables back with plain SQL. The saving, deleting and loading functions that take
// conn itself open their own connection; the search and listing functions take one already open.
// Changes a test makes through a local connection are therefore committed before the next call,
// which would otherwise not see them.
db::Connection conn() { return connect_db(); }
// Opens a fresh connection for each query, so it reads what the function under test has left in
// the tables and not the state of a connection the test still holds.
qint64 count(const QString& sql) { return conn().scalar(sql).toLongLong(); }

TEST(ProductSearch, SixAtMostWildcardsAndTheRawOnlyFilter) {
  pos::test::TempProgramDir dir;
  // Seven products, barcodes 120 to 126 and names "Oil 0" to "Oil 6": one more than the list may
  // return, so the limit of six shows.
  for (int i = 0; i < 7; ++i)
    product(QStringLiteral("12%1").arg(i), QStringLiteral("Oil %1").arg(i), 1.0, 1.0);
  // The last argument clears the raw material flag, and the empty QVariant stores NULL as the
  // stock.
  product("900", "Olive soap", QVariant(), 1.0, false);
  auto c = conn();
  EXPECT_EQ(search_products(c, "oil", false).size(), 6u);
  // The percent sign keeps its SQL meaning: it matches all eight products, cut to six. Taken
  // literally it would match none, as no name or barcode here holds one.
  EXPECT_EQ(search_products(c, "%", false).size(), 6u);
  // Only "Oil 2" has a 2 in its name, so six results can come only from the barcodes 120 to 126.
  EXPECT_EQ(search_products(c, "2", false).size(), 6u);  // inside barcodes too
  const auto soap = search_products(c, "soap", false);
  ASSERT_EQ(soap.size(), 1u);
  EXPECT_EQ(soap[0].stock, 0);  // a NULL stock reads 0
  // With the raw-only flag set, the same word finds nothing, because the soap was stored as an
  // ordinary product.
  EXPECT_TRUE(search_products(c, "soap", true).empty());
  // The English name is filled and the French one empty. The fallback for "fr" is the main name,
  // not the English one.
  ProductSearchRow r{"1", "زيت", 0, 0, "Oil", ""};
  EXPECT_EQ(localized_product_name(r, "en"), "Oil");
  EXPECT_EQ(localized_product_name(r, "fr"), "زيت");
}

TEST(SaveRecipe, ChecksInOrderAndWritesNothingOnARefusal) {
  pos::test::TempProgramDir dir;
  // Each input breaks at least one rule. Those that break two fix the order of the checks: a
  // missing finished product is reported before a bad quantity, and a bad quantity before the
  // finished product being its own material. The empty first member means a new recipe.
  const struct {
    const char* what;
    RecipeInput input;
    std::optional<RecipeRefusal> refusal;
  } cases[] = {
      {"no pick", {{}, "", "R", {{"M", "1"}}, ""}, RecipeRefusal::FinishedRequired},
      {"no pick and bad qty", {{}, "", "R", {{"M", "0"}}, ""}, RecipeRefusal::FinishedRequired},
      {"zero",
       {{}, "F", "R", {{"M", "1"}, {"N", "0"}, {"O", "1"}}, ""},
       RecipeRefusal::InvalidQuantity},
      {"negative", {{}, "F", "R", {{"M", "-1"}}, ""}, RecipeRefusal::InvalidQuantity},
      {"empty", {{}, "F", "R", {{"M", ""}}, ""}, RecipeRefusal::InvalidQuantity},
      {"letters", {{}, "F", "R", {{"M", "abc"}}, ""}, RecipeRefusal::InvalidQuantity},
      {"comma", {{}, "F", "R", {{"M", "1,5"}}, ""}, RecipeRefusal::InvalidQuantity},
      {"no material", {{}, "F", "R", {{"", "2"}}, ""}, RecipeRefusal::NoMaterial},
      {"bad qty before own line", {{}, "F", "R", {{"F", "0"}}, ""}, RecipeRefusal::InvalidQuantity},
      {"own product",
       {{}, "F", "R", {{"M", "1"}, {"F", "1"}}, ""},
       RecipeRefusal::FinishedIsMaterial},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(save_recipe(conn, c.input).refusal, c.refusal) << c.what;
    // Counted after each case and not once at the end, so a refusal that still wrote a row is
    // reported under its own label.
    EXPECT_EQ(count("SELECT COUNT(*) FROM recipes"), 0) << c.what;
  }
}

TEST(SaveRecipe, NewThenEditedKeepsItsIdentityAndReplacesItsLines) {
  pos::test::TempProgramDir dir;
  // The third line has no material and is dropped, its 9 with it; this is no refusal, since other
  // lines remain. The blanks around " 2 " are accepted, and the name of two spaces is stored
  // empty.
  const auto added =
      save_recipe(conn, {{}, "F", "  ", {{"M", " 2 "}, {"M", "0.5"}, {"", "9"}}, ""});
  ASSERT_FALSE(added.refusal);
  auto row = conn().fetch_one("SELECT name, is_active, is_synced, last_updated FROM recipes");
  EXPECT_EQ((*row)[0].toString(), "");
  EXPECT_EQ((*row)[1].toInt(), 1);
  EXPECT_EQ((*row)[2].toInt(), 0);
  // A new recipe has no last_updated; only the later edit fills it.
  EXPECT_TRUE((*row)[3].isNull());
  EXPECT_EQ(count("SELECT COUNT(*) FROM recipe_items"), 2);  // one material twice: two rows
  // With no name and no product stored for "F", the log entry falls back to the barcode.
  EXPECT_EQ(conn().scalar("SELECT entity_name FROM activity_log").toString(), "F");
  {
    auto c = conn();
    // Fills the columns that RecipeInput does not carry, so the edit below has something to lose.
    // Setting is_synced to 1 makes its return to 0 visible.
    c.execute(
        "UPDATE recipes SET note='n', remote_id='r1', is_synced=1, created_at='2020-01-01 "
        "00:00:00'");
    c.commit();
  }
  // The highest id among the old lines, taken before the edit replaces them.
  const qint64 first_line = conn().scalar("SELECT MAX(id) FROM recipe_items").toLongLong();
  // The id in the first member turns the same call into an edit of that recipe.
  const auto edited = save_recipe(conn, {added.recipe_id, "G", "Bread", {{"N", "3"}}, "Amina"});
  ASSERT_FALSE(edited.refusal);
  EXPECT_EQ(edited.recipe_id, added.recipe_id);
  row = conn().fetch_one(
      "SELECT finished_barcode, name, note, remote_id, is_active, created_at, is_synced, "
      "last_updated FROM recipes");
  EXPECT_EQ((*row)[0].toString(), "G");
  EXPECT_EQ((*row)[1].toString(), "Bread");
  // The note, remote id and creation date survive, so the edit updates the row in place; deleting
  // and inserting it again would lose them.
  EXPECT_EQ((*row)[2].toString(), "n");
  EXPECT_EQ((*row)[3].toString(), "r1");
  EXPECT_EQ((*row)[4].toInt(), 1);
  EXPECT_EQ((*row)[5].toString(), "2020-01-01 00:00:00");
  EXPECT_EQ((*row)[6].toInt(), 0);
  EXPECT_FALSE((*row)[7].isNull());
  const auto lines = conn().execute("SELECT id, raw_barcode, qty_per_unit FROM recipe_items");
  ASSERT_EQ(lines.size(), 1u);
  // A higher id shows that the line was inserted anew, not changed in place, and that the ids of
  // the deleted lines are not used again.
  EXPECT_GT(lines[0].integer(0), first_line);
  EXPECT_EQ(lines[0].text(1), "N");
  const auto logs = conn().execute("SELECT action_type, entity_type FROM activity_log ORDER BY id");
  ASSERT_EQ(logs.size(), 2u);
  // The logged words are Arabic: "adding", then "editing", and "recipe" as the entity type.
  EXPECT_EQ(logs[0].text(0), "إضافة");
  EXPECT_EQ(logs[1].text(0), "تعديل");
  EXPECT_EQ(logs[1].text(1), "وصفة");
}

TEST(RecipeList, CaptionsSoftDeleteAndLoading) {
  pos::test::TempProgramDir dir;
  product("F", "Cake", 7.0, 1.0, false, "قطعة", "Cake EN");
  product("M", "Flour", 1.0, 1.0);
  // The material "GONE" has no product row, as happens to a recipe whose material was deleted.
  const qint64 unnamed = recipe("F", "", {{"M", 0.3333}, {"GONE", 1}});
  // Here the finished product itself has no row.
  const qint64 orphan = recipe("X", "", {{"M", 1}});
  // The last argument makes this recipe inactive, so two of the three are listed.
  recipe("F", "Off", {{"M", 1}}, false);
  auto c = conn();
  const auto list = list_active_recipes(c);
  ASSERT_EQ(list.size(), 2u);
  // A recipe without a name is captioned by its product's main name, and by the bare barcode when
  // that product does not exist.
  EXPECT_EQ(list[0].caption, "Cake");
  EXPECT_EQ(list[1].caption, "X");
  const auto loaded = load_recipe_for_edit(c, unnamed);
  ASSERT_TRUE(loaded && loaded->finished);
  EXPECT_EQ(loaded->finished->stock, 7);
  // The product was stored with a cost of 1, but the loaded finished product reports 0: do not
  // read a cost from it.
  EXPECT_EQ(loaded->finished->cost, 0);
  ASSERT_EQ(loaded->lines.size(), 2u);
  // A line whose material is gone is still loaded, with the barcode standing as its name, so the
  // user can see and remove it.
  EXPECT_EQ(loaded->lines[1].name, "GONE");
  // A missing finished product still gives a recipe, only without the product; an unknown id gives
  // no recipe at all.
  EXPECT_FALSE(load_recipe_for_edit(c, orphan)->finished);
  EXPECT_FALSE(load_recipe_for_edit(c, 999));
  delete_recipe(conn, unnamed, "");
  EXPECT_EQ(list_active_recipes(c).size(), 1u);
  const auto row = c.fetch_one("SELECT is_active, is_synced FROM recipes WHERE id=?", {unnamed});
  EXPECT_EQ((*row)[0].toInt(), 0);
  EXPECT_EQ((*row)[1].toInt(), 0);
  // All four lines, 2 + 1 + 1, stay in the table: the delete only switches the recipe off.
  EXPECT_EQ(count("SELECT COUNT(*) FROM recipe_items"), 4);
  const auto log =
      c.fetch_one("SELECT action_type, entity_type, entity_name, details FROM activity_log");
  EXPECT_EQ((*log)[0].toString(), "حذف");
  EXPECT_EQ((*log)[1].toString(), "وصفة");
  // The stored name is logged as it is, here empty, with no fallback to the product as there is on
  // saving.
  EXPECT_EQ((*log)[2].toString(), "");
  EXPECT_THROW(delete_recipe(conn, 999, ""), std::runtime_error);
}

TEST(RawMaterialsList, RepairsRunOnceAndTheCategoryIsMadeOnce) {
  pos::test::TempProgramDir dir;
  // With no raw material to place, loading the list does not create the category either.
  EXPECT_TRUE(load_raw_materials(conn).empty());
  EXPECT_EQ(count("SELECT COUNT(*) FROM categories WHERE name='مواد أولية'"), 0);
  product("M1", "Wax", 1.0, 1.0);
  product("M2", "Ink", 1.0, 1.0);
  {
    auto c = conn();
    // Puts both products in the state the repairs look for: no category, and shown on the website.
    // They are marked as synced so that a repair shows by clearing the mark.
    c.execute("UPDATE products SET category_id=NULL, show_on_website=1, is_synced=1");
    c.commit();
  }
  const auto rows = load_raw_materials(conn);
  ASSERT_EQ(rows.size(), 2u);
  // Sorted by name: "Ink" comes first although it was added second.
  EXPECT_EQ(rows[0].name, "Ink");
  const auto cat =
      conn().fetch_one("SELECT id, name_en, name_fr FROM categories WHERE name='مواد أولية'");
  ASSERT_TRUE(cat);
  EXPECT_EQ((*cat)[1].toString(), "Raw Materials");
  EXPECT_EQ((*cat)[2].toString(), "Matières premières");
  EXPECT_EQ(count("SELECT COUNT(*) FROM products WHERE category_id IS NULL"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM products WHERE show_on_website=0 AND is_synced=0"), 2);
  {
    auto c = conn();
    // Marked as synced again, so a second load that touched the rows would be seen to clear it.
    c.execute("UPDATE products SET is_synced=1");
    c.commit();
  }
  load_raw_materials(conn);
  EXPECT_EQ(count("SELECT COUNT(*) FROM products WHERE is_synced=1"), 2);  // not marked again
  EXPECT_EQ(count("SELECT COUNT(*) FROM categories WHERE name='مواد أولية'"), 1);
  // Only the part before the bar is shown; when that part is empty, the caller's word for a piece
  // is used.
  EXPECT_EQ(unit_label("قطعة|1", "Piece"), "قطعة");
  EXPECT_EQ(unit_label("|6", "Piece"), "Piece");
  EXPECT_EQ(unit_label("", "Piece"), "Piece");
  EXPECT_EQ(unit_label("kg", "Piece"), "kg");
  // Whole numbers are written without decimals, others with exactly two here.
  EXPECT_EQ(plain_quantity(1500), "1500");
  EXPECT_EQ(plain_quantity(2.5), "2.50");
}

// The smallest input that passes the other checks when name and barcode are good. Tests then
// change one field at a time, so a refusal can be traced to that field.
RawMaterialInput material(const char* name, const char* barcode) {
  RawMaterialInput in;
  in.name = QString::fromUtf8(name);
  in.barcode = QString::fromUtf8(barcode);
  in.piece_text = QStringLiteral("Piece");
  return in;
}

TEST(RawMaterialDialog, AddingChecksInOrderAndStoresTheDefaults) {
  pos::test::TempProgramDir dir;
  // Not a raw material, yet its barcode must still block a new one: barcodes are compared across
  // all products.
  product("P1", "Ordinary", 1.0, 1.0, false);
  const struct {
    RawMaterialInput input;
    std::optional<RawMaterialRefusal> refusal;
  } cases[] = {
      {material(" ", " "), RawMaterialRefusal::NameRequired},
      {material("Wax", " "), RawMaterialRefusal::BarcodeRequired},
      {[] {
         auto i = material("Wax", "W");
         // A cleared cost is refused, not read as 0.
         i.cost = " ";
         return i;
       }(),
       RawMaterialRefusal::InvalidNumber},
      {[] {
         auto i = material("Wax", "W");
         // The comma is not taken as a decimal separator.
         i.stock = "1,5";
         return i;
       }(),
       RawMaterialRefusal::InvalidNumber},
      {[] {
         auto i = material("Wax", "W");
         i.min_stock = "abc";
         return i;
       }(),
       RawMaterialRefusal::InvalidNumber},
      {[] {
         auto i = material("Wax", "W");
         // Well formed, but February has no day 30: the date must exist, not only look right.
         i.expiry = "2026-02-30";
         return i;
       }(),
       RawMaterialRefusal::InvalidExpiry},
      {[] {
         auto i = material("Wax", "W");
         i.expiry = "31/12/2026";
         return i;
       }(),
       RawMaterialRefusal::InvalidExpiry},
      {material("Wax", "P1"), RawMaterialRefusal::BarcodeExists},
  };
  for (const auto& c : cases) EXPECT_EQ(add_raw_material(conn, c.input), c.refusal);
  // Only the ordinary product is left, so none of the refusals wrote anything.
  EXPECT_EQ(count("SELECT COUNT(*) FROM products"), 1);
  auto in = material(" Wax ", " W1 ");
  // Negative costs are accepted and stored as typed.
  in.cost = "-3";
  // The blanks are trimmed, but month and day are not padded: the text stored is "2026-1-5".
  in.expiry = " 2026-1-5 ";
  // Arabic-Indic digits, read as 12.
  in.min_stock = "١٢";
  EXPECT_EQ(add_raw_material(conn, in), std::nullopt);
  const auto row = conn().fetch_one(
      "SELECT name, cost, stock, min_stock, unit, expiry_date, is_raw_material, show_on_website, "
      "is_synced, last_updated, category_id FROM products WHERE barcode='W1'");
  ASSERT_TRUE(row);
  EXPECT_EQ((*row)[0].toString(), "Wax");
  EXPECT_EQ((*row)[1].toDouble(), -3);
  EXPECT_EQ((*row)[2].toDouble(), 0);
  EXPECT_EQ((*row)[3].toDouble(), 12);
  // The unit was left blank, so the text for a piece is stored in its place.
  EXPECT_EQ((*row)[4].toString(), "Piece");
  EXPECT_EQ((*row)[5].toString(), "2026-1-5");
  EXPECT_EQ((*row)[6].toInt(), 1);
  EXPECT_EQ((*row)[7].toInt(), 0);
  EXPECT_EQ((*row)[8].toInt(), 0);
  EXPECT_TRUE((*row)[9].isNull());
  // No list was loaded before this, so adding a material creates the category on its own when it
  // is missing.
  EXPECT_EQ((*row)[10].toLongLong(),
            conn().scalar("SELECT id FROM categories WHERE name='مواد أولية'").toLongLong());
  EXPECT_EQ(conn().scalar("SELECT details FROM activity_log").toString(),
            "إضافة مادة أولية: Wax (باركود: W1)");
}

TEST(RawMaterialDialog, EditingKeepsStockChangedMeanwhileAndAGoneRowIsAnError) {
  pos::test::TempProgramDir dir;
  product("W", "Wax", 10.0, 1.0, true, "قطعة|1");
  // The form as filled when the stock was still 10: only the name and the cost are changed by the
  // user.
  auto in = material("Wax 2", "W");
  in.stock = "10";
  in.min_stock = "0";
  in.cost = "2";
  {
    auto c = conn();
    c.execute("UPDATE products SET stock=7 WHERE barcode='W'");  // a run meanwhile
    c.commit();
  }
  // The last two arguments are the stock and minimum the dialog opened with. The typed "10" equals
  // the opening "10", so the stock counts as untouched and the 7 in the database stays. Writing 10
  // would give back the 3 that the run consumed.
  EXPECT_EQ(update_raw_material(conn, "W", in, "10", "0"), std::nullopt);
  auto row =
      conn().fetch_one("SELECT name, stock, cost, unit, is_synced, last_updated FROM products");
  EXPECT_EQ((*row)[0].toString(), "Wax 2");
  EXPECT_EQ((*row)[1].toDouble(), 7);
  EXPECT_EQ((*row)[2].toDouble(), 2);
  EXPECT_EQ((*row)[3].toString(), "Piece");
  EXPECT_EQ((*row)[4].toInt(), 0);
  EXPECT_FALSE((*row)[5].isNull());
  // Now the text differs from the opening "10", so 20 is written over the 7 as it stands.
  in.stock = "20";
  update_raw_material(conn, "W", in, "10", "0");
  EXPECT_EQ(conn().scalar("SELECT stock FROM products").toDouble(), 20);
  EXPECT_THROW(update_raw_material(conn, "GONE", in, "10", "0"), RawMaterialGone);
  // Two edits are logged; the one that threw left no entry.
  EXPECT_EQ(count("SELECT COUNT(*) FROM activity_log WHERE action_type='تعديل'"), 2);
}

TEST(RawMaterialDialog, DeletingLeavesATombstoneAndNamesTheRecipesThatUseIt) {
  pos::test::TempProgramDir dir;
  product("W", "Wax", 10.0, 1.0);
  product("F", "Candle", 0.0, 0.0, false);
  recipe("F", "Candles", {{"W", 1}});
  recipe("F", "", {{"W", 2}});
  recipe("F", "Old", {{"W", 1}}, false);
  {
    auto c = conn();
    // The unnamed recipe appears under its product's name, and the inactive "Old" is left out.
    EXPECT_EQ(recipes_using_material(c, "W"), (QStringList{"Candles", "Candle"}));
  }
  delete_raw_material(conn, "W", "Wax", "");
  EXPECT_EQ(count("SELECT COUNT(*) FROM products WHERE barcode='W'"), 0);
  // The deletion record carries the barcode in remote_id, next to the table it was deleted from.
  const auto t = conn().fetch_one("SELECT table_name, remote_id FROM deleted_records");
  EXPECT_EQ(t->text(0), "products");
  EXPECT_EQ(t->text(1), "W");
  EXPECT_EQ(conn().scalar("SELECT details FROM activity_log").toString(),
            "حذف مادة أولية: Wax (باركود: W)");
  // The row is gone by now, so a second delete is an error and not a silent success.
  EXPECT_THROW(delete_raw_material(conn, "W", "Wax", ""), RawMaterialGone);
}

}  // namespace
}  // namespace pos::manufacturing
