/*
 * Serves the recipe editor and the recipe list: finds products, loads a recipe, and saves or
 * switches one off. Saving validates the whole input before it connects, then writes the recipe,
 * its lines and the log entry in one transaction. Input mistakes come back as refusals, while a
 * recipe id that matches no row throws. Both writing paths reset is_synced to 0, which marks the
 * recipe for upload.
 */
#include "manufacturing/logic/recipes.h"

#include <stdexcept>

#include "catalog/logic/product_lookup.h"
#include "core/activity_log.h"
#include "core/text.h"

namespace pos::manufacturing {

namespace {

QString user_or_default(const QString& name) {
  return name.isEmpty() ? QString::fromUtf8(kDefaultUserName) : name;
}

}  // namespace

// An empty query becomes "%%" and matches any product with a name or barcode. There is no ORDER
// BY, so which six come back from a larger match is not fixed.
std::vector<ProductSearchRow> search_products(db::Connection& conn, const QString& query,
                                              bool raw_material_only) {
  // The parentheses matter: AND binds tighter than OR, so without them the raw-material condition
  // would limit only the last LIKE.
  QString sql = QStringLiteral(
      "SELECT barcode, name, cost, stock, name_en, name_fr\n"
      "FROM products\n"
      "WHERE (name LIKE ? OR barcode LIKE ? OR name_en LIKE ? OR name_fr LIKE ?)");
  if (raw_material_only) sql += QStringLiteral(" AND is_raw_material = 1");
  sql += QStringLiteral(" LIMIT 6");
  const QString pattern = QStringLiteral("%") + query + QStringLiteral("%");
  std::vector<ProductSearchRow> rows;
  for (const db::Row& r : conn.execute(sql, {pattern, pattern, pattern, pattern}))
    rows.push_back({r.text(0), r.text(1), r.real(2), r.real(3), r.text(4), r.text(5)});
  return rows;
}

QString localized_product_name(const ProductSearchRow& row, const QString& lang) {
  if (lang == QLatin1String("en") && !row.name_en.isEmpty()) return row.name_en;
  if (lang == QLatin1String("fr") && !row.name_fr.isEmpty()) return row.name_fr;
  return row.name;
}

// Does not test is_active, so a recipe that was switched off still loads by its id.
std::optional<LoadedRecipe> load_recipe_for_edit(db::Connection& conn, qint64 recipe_id) {
  const auto r = conn.fetch_one(
      QStringLiteral("SELECT name, finished_barcode FROM recipes WHERE id = ?"), {recipe_id});
  if (!r) return std::nullopt;
  LoadedRecipe recipe;
  recipe.name = r->text(0);
  recipe.finished_barcode = r->text(1);
  // The cost is passed as 0 and not read from the product, so `finished` must not be used as a
  // source for it.
  if (const auto p = catalog::product_by_barcode(conn, recipe.finished_barcode))
    recipe.finished = ProductSearchRow{recipe.finished_barcode, p->names.value(0), 0, p->stock,
                                       p->names.value(1),       p->names.value(2)};
  for (const db::Row& line : conn.execute(QStringLiteral("SELECT raw_barcode, qty_per_unit FROM "
                                                         "recipe_items WHERE recipe_id = ? "
                                                         "ORDER BY id"),
                                          {recipe_id})) {
    const QString barcode = line.text(0);
    const auto product = catalog::product_by_barcode(conn, barcode);
    recipe.lines.push_back({barcode, product ? product->names.value(0) : barcode, line.real(1)});
  }
  return recipe;
}

// Checks run in a fixed order: finished product, quantities, at least one material, then the
// finished product among its own materials. The same material on two lines is kept as two lines;
// production adds them up.
SaveRecipeResult save_recipe(const ConnectionFactory& connect, const RecipeInput& input) {
  if (input.finished_barcode.isEmpty()) return {RecipeRefusal::FinishedRequired, 0};
  std::vector<std::pair<QString, double>> lines;
  for (const RecipeLineInput& line : input.lines) {
    // Skipped before its quantity is parsed, so a line without a material never causes
    // InvalidQuantity. If all lines are like that, the result is NoMaterial.
    if (line.barcode.isEmpty()) continue;
    const auto qty = parse_amount(line.qty_text);
    if (!qty || !(*qty > 0)) return {RecipeRefusal::InvalidQuantity, 0};
    lines.push_back({line.barcode, *qty});
  }
  if (lines.empty()) return {RecipeRefusal::NoMaterial, 0};
  for (const auto& [barcode, qty] : lines)
    if (barcode == input.finished_barcode) return {RecipeRefusal::FinishedIsMaterial, 0};

  const QString name = input.name.trimmed();
  auto conn = connect();
  db::WriteTransaction tx(conn);
  qint64 id = 0;
  QString action;
  // An id of 0 counts as no id and creates a new recipe.
  if (input.recipe_id && *input.recipe_id != 0) {
    id = *input.recipe_id;
    conn.execute(QStringLiteral("UPDATE recipes SET finished_barcode=?, name=?, "
                                "last_updated=(strftime('%Y-%m-%d %H:%M:%S','now','localtime')), "
                                "is_synced=0 WHERE id=?"),
                 {input.finished_barcode, name, id});
    // Must directly follow the UPDATE, because the DELETE below replaces the count. SQLite counts
    // matched rows, so saving identical values still gives 1, and 0 means the id does not exist.
    if (conn.changes() == 0) throw std::runtime_error("the recipe no longer exists");
    conn.execute(QStringLiteral("DELETE FROM recipe_items WHERE recipe_id = ?"), {id});
    action = QStringLiteral("تعديل");
  } else {
    conn.execute(
        QStringLiteral("INSERT INTO recipes (finished_barcode, name, is_synced) VALUES (?, ?, 0)"),
        {input.finished_barcode, name});
    // Taken before the lines are inserted, since each of those inserts replaces the last row id.
    id = conn.last_insert_rowid();
    action = QStringLiteral("إضافة");
  }
  // Inserted in input order; the loaders sort by the id of the line, so this order is what the
  // editor and the preview show later.
  for (const auto& [barcode, qty] : lines)
    conn.execute(QStringLiteral("INSERT INTO recipe_items (recipe_id, raw_barcode, qty_per_unit) "
                                "VALUES (?, ?, ?)"),
                 {id, barcode, qty});
  log_activity(user_or_default(input.user_name), action, QStringLiteral("وصفة"),
               name.isEmpty() ? input.finished_barcode : name, QString(), &conn);
  tx.commit();
  return {std::nullopt, id};
}

// Sorting uses the stored name, not the caption, so unnamed recipes come first, whatever caption
// they end up with. Captions may repeat here, unlike the texts of load_recipe_choices; callers
// should tell rows apart by id.
std::vector<RecipeListRow> list_active_recipes(db::Connection& conn) {
  std::vector<RecipeListRow> rows;
  for (const db::Row& r : conn.execute(
           QStringLiteral("SELECT r.id, r.name, r.finished_barcode, p.name\n"
                          "FROM recipes r LEFT JOIN products p ON p.barcode = r.finished_barcode\n"
                          "WHERE r.is_active = 1 ORDER BY r.name, r.id"))) {
    QString caption = r.text(1);
    if (caption.isEmpty()) caption = r.text(3);
    if (caption.isEmpty()) caption = r.text(2);
    rows.push_back({r.integer(0), caption});
  }
  return rows;
}

void delete_recipe(const ConnectionFactory& connect, qint64 recipe_id, const QString& user_name) {
  auto conn = connect();
  db::WriteTransaction tx(conn);
  conn.execute(QStringLiteral("UPDATE recipes SET is_active = 0, is_synced = 0 WHERE id = ?"),
               {recipe_id});
  // Only an unknown id gives 0. Deleting a recipe that is already off matches its row, so it
  // succeeds and is logged again.
  if (conn.changes() == 0) throw std::runtime_error("the recipe no longer exists");
  log_activity(user_or_default(user_name), QStringLiteral("حذف"), QStringLiteral("وصفة"), QString(),
               QString(), &conn);
  tx.commit();
}

}  // namespace pos::manufacturing
