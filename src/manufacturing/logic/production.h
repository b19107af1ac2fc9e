#pragma once
// Production orders: the active recipes as the order form offers them, what a quantity consumes
// against the stock, the shortage list, and the run itself, which lowers the materials, raises
// the finished product, sets its cost and records the order in one write transaction.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "core/db.h"
#include "printing/logic/shortage_item.h"

namespace pos::manufacturing {

using ConnectionFactory = std::function<db::Connection()>;

// The user name written to the log when the employee record has none.
inline constexpr const char* kDefaultUserName = "موظف";

struct RecipeLine {
  QString barcode;
  QString name;  // as stored; empty when the material no longer exists
  QString name_en;
  QString name_fr;
  double cost = 0;
  double stock = 0;
  double qty_per_unit = 0;
  bool missing = false;  // the material is gone: the recipe cannot run until edited
};

struct RecipeEntry {
  qint64 id = 0;
  QString name;
  QString finished_barcode;
  QString finished_name;  // in the interface language, else the barcode
  std::vector<RecipeLine> items;
};

// One entry of the recipe menu: a text no other entry has, and its recipe.
struct RecipeChoice {
  QString text;
  RecipeEntry recipe;
};

// Every active recipe with its lines and the materials' figures now, in menu order.
std::vector<RecipeChoice> load_recipe_choices(db::Connection& conn, const QString& lang);

// A material's name as the preview shows it in `lang`.
QString material_display_name(const RecipeLine& line, const QString& lang);

// The typed quantity; empty or not a number gives none.
std::optional<double> parse_quantity(const QString& text);
// Needs are kept to 9 decimals, so 0.1 x 3 takes exactly a stock of 0.3.
double round_need(double value);

struct PreviewRow {
  const RecipeLine* line = nullptr;
  double needed = 0;
  bool sufficient = false;  // the material's lines together fit its stock
};

struct Preview {
  std::vector<PreviewRow> rows;  // one per line
  double total_cost = 0;
  bool can_run = false;  // a quantity above 0, nothing short, nothing missing
};
// What `qty` consumes; an unreadable quantity counts as 0 (nothing can run).
Preview consumption_preview(const RecipeEntry& recipe, double qty);

using printing::ShortageItem;

enum class RequirementsRefusal { NoRecipe, InvalidQuantity, NoShortage };

struct Requirements {
  std::optional<RequirementsRefusal> refusal;
  double quantity = 0;
  std::vector<ShortageItem> items;  // one per short material, in recipe order
};
Requirements compute_requirements(const RecipeEntry* recipe, const QString& qty_text);

struct ProductionRequest {
  RecipeEntry recipe;
  QString qty_text;
  std::optional<qint64> employee_id;
  QString employee_name;  // empty: kDefaultUserName
};

enum class ProductionRefusal { InvalidQuantity, MaterialNotFound, FinishedNotFound, Shortage };

struct ProductionResult {
  std::optional<ProductionRefusal> refusal;
  QStringList names;  // the missing material, or the short materials in recipe order
  qint64 order_id = 0;
  double quantity = 0;
  double unit_cost = 0;
  double total_cost = 0;
  QString items_json;
};

// Reads every figure again under the write lock, refuses (missing material, missing finished
// product, shortage, in that order) or runs and commits. Database failures throw and leave
// nothing behind.
ProductionResult create_production_order(const ConnectionFactory& connect,
                                         const ProductionRequest& request);

// The log sentence of a run.
QString production_log_details(double quantity, const QString& finished_name, double unit_cost);

struct ProductionHistoryRow {
  QString date;
  QString finished_name;
  double produced_qty = 0;
  double unit_cost = 0;
  double total_cost = 0;
};
// The newest runs first.
std::vector<ProductionHistoryRow> load_production_history(db::Connection& conn, int limit = 200);

}  // namespace pos::manufacturing
