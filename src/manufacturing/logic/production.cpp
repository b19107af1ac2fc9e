/*
 * Offers the active recipes for production, works out what a quantity of one consumes, and carries
 * the run out. The preview and the shortage list work on figures copied into the recipe when it
 * was loaded, while create_production_order reads stock and cost from the database again before
 * deciding. All three judge a material by its need summed over its lines, rounded by round_need,
 * so they agree when the figures are the same. The run makes its checks first, then moves the
 * stock, stores the order and logs it in one transaction.
 */
#include "manufacturing/logic/production.h"

#include <QHash>
#include <QSet>
#include <cmath>

#include "catalog/logic/product_lookup.h"
#include "catalog/logic/stock_move.h"
#include "core/activity_log.h"
#include "core/clock.h"
#include "core/device_id.h"
#include "core/format.h"
#include "core/json.h"
#include "core/text.h"

namespace pos::manufacturing {

namespace {

bool filled(const QString& s) { return !s.isEmpty(); }

// Reads by column position from the query in load_recipe_choices: 2 is the finished barcode, 3 to
// 5 are the product's three names. Reordering that SELECT breaks this function without a compile
// error.
QString finished_display_name(const db::Row& r, const QString& lang) {
  const QString name = r.text(3), en = r.text(4), fr = r.text(5), barcode = r.text(2);
  if (lang == QLatin1String("en") && filled(en)) return en;
  if (lang == QLatin1String("fr") && filled(fr)) return fr;
  return filled(name) ? name : barcode;
}

// Needs of each material over all its lines, with the material's stock.
struct MaterialNeed {
  double needed = 0;
  double stock = 0;
};

// A material may stand on several lines, so needs are summed by barcode. Rounding after each
// addition stops float error from building up: lines of 0.1 and 0.2 for a quantity of 1 give 0.3,
// not 0.30000000000000004, which would exceed a stock of 0.3.
QHash<QString, MaterialNeed> needs_by_material(const std::vector<RecipeLine>& items, double qty) {
  QHash<QString, MaterialNeed> needs;
  for (const RecipeLine& line : items) {
    MaterialNeed& n = needs[line.barcode];
    n.needed = round_need(n.needed + round_need(line.qty_per_unit * qty));
    n.stock = line.stock;
  }
  return needs;
}

QString line_text(const RecipeLine& line) { return filled(line.name) ? line.name : line.barcode; }

}  // namespace

double round_need(double value) { return std::round(value * 1e9) / 1e9; }

std::optional<double> parse_quantity(const QString& text) { return parse_amount(text); }

QString material_display_name(const RecipeLine& line, const QString& lang) {
  if (lang == QLatin1String("en") && filled(line.name_en)) return line.name_en;
  if (lang == QLatin1String("fr") && filled(line.name_fr)) return line.name_fr;
  return line_text(line);
}

// The LEFT JOIN keeps a recipe whose finished product is gone; it then shows under its own name or
// the barcode. Cost and stock are copied into the lines here and do not follow later changes.
std::vector<RecipeChoice> load_recipe_choices(db::Connection& conn, const QString& lang) {
  std::vector<RecipeChoice> choices;
  QSet<QString> taken;
  const auto recipes = conn.execute(QStringLiteral(
      "SELECT r.id, r.name, r.finished_barcode, p.name, p.name_en, p.name_fr, p.cost\n"
      "FROM recipes r\n"
      "LEFT JOIN products p ON p.barcode = r.finished_barcode\n"
      "WHERE r.is_active = 1\n"
      "ORDER BY r.name, r.id"));
  for (const db::Row& r : recipes) {
    RecipeEntry entry;
    entry.id = r.integer(0);
    entry.name = r.text(1);
    entry.finished_barcode = r.text(2);
    entry.finished_name = finished_display_name(r, lang);
    for (const db::Row& item : conn.execute(QStringLiteral("SELECT raw_barcode, qty_per_unit FROM "
                                                           "recipe_items WHERE recipe_id = ? "
                                                           "ORDER BY id"),
                                            {entry.id})) {
      RecipeLine line;
      line.barcode = item.text(0);
      line.qty_per_unit = item.real(1);
      if (const auto p = catalog::product_by_barcode(conn, line.barcode)) {
        line.name = p->names.value(0);
        line.name_en = p->names.value(1);
        line.name_fr = p->names.value(2);
        line.cost = p->cost;
        line.stock = p->stock;
      } else {
        // The line stays in the recipe with cost and stock at 0, and this flag alone makes
        // consumption_preview refuse the run.
        line.missing = true;
      }
      entry.items.push_back(std::move(line));
    }
    // Every entry keeps a place of its own: a repeated text names its product, then its id.
    QString text = filled(entry.name) ? entry.name : entry.finished_name;
    // With three recipes named "Bread", all for barcode 111, the texts become "Bread", "Bread
    // (111)" and, for the third with id 7, "Bread (111) #7".
    if (taken.contains(text))
      text += QStringLiteral(" (") + entry.finished_barcode + QLatin1Char(')');
    if (taken.contains(text)) text += QStringLiteral(" #") + QString::number(entry.id);
    taken.insert(text);
    choices.push_back({text, std::move(entry)});
  }
  return choices;
}

// The rows point into recipe.items, so the recipe must outlive the preview and its lines must not
// be changed meanwhile. A quantity that is zero, negative or NaN fails "qty > 0" and marks each
// row insufficient.
Preview consumption_preview(const RecipeEntry& recipe, double qty) {
  Preview preview;
  const QHash<QString, MaterialNeed> needs = needs_by_material(recipe.items, qty);
  preview.can_run = qty > 0 && !recipe.items.empty();
  for (const RecipeLine& line : recipe.items) {
    PreviewRow row;
    row.line = &line;
    row.needed = round_need(line.qty_per_unit * qty);
    // Indexing a const QHash returns a copy, which the reference keeps alive, and adds no entry.
    const MaterialNeed& n = needs[line.barcode];
    // Compares the material's total, not this line's share: lines needing 3 and 4 against a stock
    // of 5 are both insufficient, though either would fit alone.
    row.sufficient = qty > 0 && !line.missing && n.needed <= n.stock;
    if (!row.sufficient) preview.can_run = false;
    preview.total_cost += row.needed * line.cost;
    preview.rows.push_back(row);
  }
  return preview;
}

// Accepts a null recipe, which is refused like one without lines. NoShortage is also set as a
// refusal, but by then the quantity has been filled in.
Requirements compute_requirements(const RecipeEntry* recipe, const QString& qty_text) {
  Requirements req;
  if (!recipe || recipe->items.empty()) {
    req.refusal = RequirementsRefusal::NoRecipe;
    return req;
  }
  const auto qty = parse_quantity(qty_text);
  // Written as a negated "greater than" so that NaN is refused too.
  if (!qty || !(*qty > 0)) {
    req.refusal = RequirementsRefusal::InvalidQuantity;
    return req;
  }
  req.quantity = *qty;
  const QHash<QString, MaterialNeed> needs = needs_by_material(recipe->items, *qty);
  QSet<QString> listed;
  for (const RecipeLine& line : recipe->items) {
    if (listed.contains(line.barcode)) continue;
    const MaterialNeed& n = needs[line.barcode];
    if (n.needed > n.stock) {
      // A need of 7 against a stock of 5 is listed as short by 2. A missing material has stock 0
      // and no name, so it appears under its barcode with its whole need.
      req.items.push_back({line_text(line), n.needed, n.stock, round_need(n.needed - n.stock)});
      listed.insert(line.barcode);
    }
  }
  if (req.items.empty()) req.refusal = RequirementsRefusal::NoShortage;
  return req;
}

// The sentence is Arabic whatever the interface language: "manufacturing (quantity) of (name)
// (unit cost: (cost))".
QString production_log_details(double quantity, const QString& finished_name, double unit_cost) {
  return QStringLiteral("تصنيع ") + format_quantity(quantity) + QStringLiteral(" من ") +
         finished_name + QStringLiteral(" (تكلفة الوحدة: ") + format_currency(unit_cost) +
         QStringLiteral(")");
}

// Refusals return before anything is written. Once the stock moves begin, a failure has to throw,
// so that the commit at the end is not reached. Recipe lines and quantities per unit come from the
// request; only the products' figures are read again.
ProductionResult create_production_order(const ConnectionFactory& connect,
                                         const ProductionRequest& request) {
  ProductionResult result;
  const auto qty = parse_quantity(request.qty_text);
  if (!qty || !(*qty > 0)) {
    result.refusal = ProductionRefusal::InvalidQuantity;
    return result;
  }
  result.quantity = *qty;
  const RecipeEntry& recipe = request.recipe;
  auto conn = connect();
  // The write lock comes first: nothing may change a stock between its check and its update.
  db::WriteTransaction tx(conn);

  // One entry per barcode, read under the lock; `needed` grows as the lines are walked.
  struct Material {
    double stock = 0;
    double cost = 0;
    QString name;
    QString unit;
    double needed = 0;
  };
  QHash<QString, Material> materials;
  QStringList order;  // materials in recipe order
  json::Array snapshot;
  for (const RecipeLine& line : recipe.items) {
    // A repeated material is read once and later moved once, by its summed need, while the
    // snapshot keeps an entry for each line.
    if (!materials.contains(line.barcode)) {
      const auto p = catalog::product_by_barcode(conn, line.barcode);
      if (!p) {
        result.refusal = ProductionRefusal::MaterialNotFound;
        result.names = {line_text(line)};
        return result;
      }
      materials.insert(line.barcode, {p->stock, p->cost, p->names.value(0), p->unit, 0});
      order << line.barcode;
    }
    Material& m = materials[line.barcode];
    const double consumed = round_need(line.qty_per_unit * *qty);
    m.needed = round_need(m.needed + consumed);
    // A missing or zero cost is stored as the whole number 0, as the snapshot always had it.
    const json::Value cost_at_time = m.cost != 0 ? json::Value(m.cost) : json::Value(0);
    snapshot.push_back(json::Value::object({{"barcode", line.barcode},
                                            {"name", m.name},
                                            {"qty_per_unit", line.qty_per_unit},
                                            {"qty_consumed", consumed},
                                            {"cost_at_time", cost_at_time}}));
    // For a quantity of 4, a line of 0.5 per unit at cost 3 consumes 2 and adds 6; alone it makes
    // the unit cost 6 / 4 = 1.5.
    result.total_cost += consumed * m.cost;
  }
  const auto finished = catalog::product_by_barcode(conn, recipe.finished_barcode);
  if (!finished) {
    result.refusal = ProductionRefusal::FinishedNotFound;
    return result;
  }
  // Shortage can be judged only after all lines are summed; a check inside the loop above could
  // pass a material that a later line overdraws.
  for (const QString& barcode : order) {
    const Material& m = materials[barcode];
    if (m.needed > m.stock) result.names << m.name;
  }
  if (!result.names.isEmpty()) {
    result.refusal = ProductionRefusal::Shortage;
    return result;
  }

  // One stamp serves all the stock moves of the run.
  const QString now = clock::now_stamp();
  for (const QString& barcode : order) {
    const Material& m = materials[barcode];
    if (!catalog::move_stock(conn, barcode, -m.needed, m.unit, now))
      throw db::DbError("the raw material " + barcode.toStdString() + " is gone", 0);
  }
  // The division is sound because the quantity was checked to be above 0.
  result.unit_cost = result.total_cost / *qty;
  if (!catalog::produce_stock(conn, recipe.finished_barcode, *qty, finished->unit, result.unit_cost,
                              now))
    throw db::DbError("the finished product is gone", 0);
  result.items_json = json::dump(json::Value(snapshot));
  conn.execute(QStringLiteral("INSERT INTO production_orders (recipe_id, finished_barcode, "
                              "finished_name, produced_qty, unit_cost, total_cost, items_json, "
                              "employee_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
               {recipe.id, recipe.finished_barcode, recipe.finished_name, *qty, result.unit_cost,
                result.total_cost, result.items_json,
                request.employee_id ? QVariant(*request.employee_id) : QVariant()});
  // Read right after the INSERT, before another insert on this connection can replace it.
  result.order_id = conn.last_insert_rowid();
  stamp_service_key(conn, ServiceTable::ProductionOrders, result.order_id);
  log_activity(
      request.employee_name.isEmpty() ? QString::fromUtf8(kDefaultUserName) : request.employee_name,
      QStringLiteral("تصنيع"), QStringLiteral("منتج"), recipe.finished_name,
      production_log_details(*qty, recipe.finished_name, result.unit_cost), &conn);
  tx.commit();
  return result;
}

// The id settles the order of runs with the same date. The name comes from the order row, so
// renaming the product leaves past runs as they were. In SQLite a negative limit lifts the cap.
std::vector<ProductionHistoryRow> load_production_history(db::Connection& conn, int limit) {
  std::vector<ProductionHistoryRow> rows;
  for (const db::Row& r : conn.execute(QStringLiteral("SELECT date, finished_name, produced_qty, "
                                                      "unit_cost, total_cost FROM "
                                                      "production_orders ORDER BY date DESC, id "
                                                      "DESC LIMIT ?"),
                                       {limit})) {
    rows.push_back({r.text(0), r.text(1), r.real(2), r.real(3), r.real(4)});
  }
  return rows;
}

}  // namespace pos::manufacturing
