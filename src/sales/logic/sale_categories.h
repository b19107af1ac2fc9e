#pragma once
// The sales screen's category strip and the card columns of its grid.

#include <QString>
#include <vector>

#include "core/db.h"

namespace pos::sales {

// One button of the category strip.
struct SaleCategory {
  qint64 id = 0;
  QString display_name;
  QString image_path;
};

// The categories that get a button: not the raw-materials one, none without a name; in the
// order the table returns them; names in the interface language.
std::vector<SaleCategory> load_sale_categories(db::Connection& conn);

// Card columns of the grid from the stored setting: a whole number clamped to 3..8, 5 for an
// empty text or one that is not a whole number.
int grid_columns_from_setting(const QString& stored);

}  // namespace pos::sales
