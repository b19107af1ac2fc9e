#pragma once
// Recipes: the product search of the recipe editor, loading a recipe to edit, saving it with
// its lines replaced whole, the manager's list and the soft delete.

#include <QString>
#include <optional>
#include <vector>

#include "manufacturing/logic/production.h"

namespace pos::manufacturing {

// One product as the search picker offers it.
struct ProductSearchRow {
  QString barcode;
  QString name;
  double cost = 0;
  double stock = 0;
  QString name_en;
  QString name_fr;
};

// At most six products whose name, translations or barcode hold `query` (typed "%" and "_" are
// wildcards); raw materials only when asked.
std::vector<ProductSearchRow> search_products(db::Connection& conn, const QString& query,
                                              bool raw_material_only);
QString localized_product_name(const ProductSearchRow& row, const QString& lang);

struct LoadedRecipeLine {
  QString barcode;
  QString name;  // the product's name, or the barcode when the product is gone
  double qty_per_unit = 0;
};

struct LoadedRecipe {
  QString name;
  QString finished_barcode;
  std::optional<ProductSearchRow> finished;  // none when the product is gone
  std::vector<LoadedRecipeLine> lines;
};
std::optional<LoadedRecipe> load_recipe_for_edit(db::Connection& conn, qint64 recipe_id);

struct RecipeLineInput {
  QString barcode;  // empty: no material picked, the line does not count
  QString qty_text;
};

struct RecipeInput {
  std::optional<qint64> recipe_id;  // none: a new recipe
  QString finished_barcode;
  QString name;
  std::vector<RecipeLineInput> lines;
  QString user_name;  // empty: kDefaultUserName
};

enum class RecipeRefusal { FinishedRequired, InvalidQuantity, NoMaterial, FinishedIsMaterial };

struct SaveRecipeResult {
  std::optional<RecipeRefusal> refusal;
  qint64 recipe_id = 0;
};
SaveRecipeResult save_recipe(const ConnectionFactory& connect, const RecipeInput& input);

struct RecipeListRow {
  qint64 id = 0;
  QString caption;  // the name, else the finished product's name, else its barcode
};
std::vector<RecipeListRow> list_active_recipes(db::Connection& conn);

// Switches the recipe off and marks it for upload, with its log row; its lines stay.
void delete_recipe(const ConnectionFactory& connect, qint64 recipe_id, const QString& user_name);

}  // namespace pos::manufacturing
