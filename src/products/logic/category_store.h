#pragma once
// The product categories as both category managers change them: add, edit, and delete with the
// products moved to another category first. Each write is one transaction with its activity-log
// row and the cloud's bookkeeping (is_synced, name tombstones); the windows only show outcomes.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/db.h"

namespace pos::products {

using ConnectionFactory = std::function<db::Connection()>;

// The category of the manufacturing screen's raw materials: never a product's choice, and the
// managers may neither rename nor delete it.
inline constexpr const char* kRawMaterialsName = "مواد أولية";
// The name recorded when the employee has none.
inline constexpr const char* kUnnamedEmployee = "موظف";

// What a category form holds when its save button is pressed.
struct CategoryInput {
  QString name, name_en, name_fr;  // as typed
  QString image_choice;            // the picture path chosen; empty: no picture
};

enum class CategoryOutcome {
  Done,
  NameMissing,     // the Arabic name is blank
  Duplicate,       // another category has that Arabic name
  Busy,            // the database stayed locked past the busy timeout
  Vanished,        // the category is no longer there
  RawMaterials,    // the raw-materials category cannot be renamed or deleted
  ProductsRemain,  // products reached the category since it was counted empty
  TargetGone,      // the category chosen for its products is no longer a valid target
  Failed,          // any other database failure; `message` says which
};

struct CategoryWriteResult {
  CategoryOutcome outcome = CategoryOutcome::Done;
  qint64 id = 0;     // the category written or deleted
  QString name;      // its stored name (the new one after an edit)
  int products = 0;  // products moved, or found for ProductsRemain
  QString message;   // the database's own text for Failed and Busy
  bool ok() const { return outcome == CategoryOutcome::Done; }
};

// The stored path for a picture choice when editing: empty for none, a new stored copy when the
// choice is another existing file, else the current path unchanged (even when its file is gone).
// A new copy is made here, before any write.
QString edited_image_path(const QString& choice, const QString& current_path);

// Inserts the category with trimmed names (blank English/French stored as "") and its picture
// stored through save_and_resize_image; clears a pending tombstone of that name.
CategoryWriteResult add_category(const ConnectionFactory& connect, const CategoryInput& input,
                                 const QString& employee);

// Rewrites names and picture (see edited_image_path) of the category `id`, marking it unsynced;
// a rename also leaves a tombstone of the old name, so the cloud learns of it and the next pull
// keeps the row.
CategoryWriteResult update_category(const ConnectionFactory& connect, qint64 id,
                                    const CategoryInput& input, const QString& current_image_path,
                                    const QString& employee);

struct CategoryTarget {
  qint64 id = 0;
  QString name;  // as stored
};

// What deleting a category involves, read without writing.
struct CategoryDeleteSurvey {
  bool exists = false;
  bool raw_materials = false;
  QString name;
  int count = 0;  // products in the category
  // Every other named category except raw materials, in the database's order.
  std::vector<CategoryTarget> targets;
};
CategoryDeleteSurvey survey_category_delete(const ConnectionFactory& connect, qint64 id);

// Deletes the category `id`, first moving its products to `target` (marked unsynced, their
// last_updated kept). Without a target the category must still be empty. Writes one tombstone of
// the name read here and one log row.
CategoryWriteResult delete_category(const ConnectionFactory& connect, qint64 id,
                                    std::optional<qint64> target, const QString& employee);

// One row of a category manager.
struct ManagedCategory {
  qint64 id = 0;
  QString name, image_path, name_en, name_fr;  // NULL read as ""
  int products = 0;
};
// Every row (`catalogue_only` false: the purchases screen's manager), or the categories a product
// may take, each with its product count (the products list's manager); the database's order.
std::vector<ManagedCategory> list_managed_categories(const ConnectionFactory& connect,
                                                     bool catalogue_only);

}  // namespace pos::products
