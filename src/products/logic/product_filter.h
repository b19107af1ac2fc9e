#pragma once
// The advanced filter of the products list: the categories it offers and the query its two
// choices make.

#include <QHash>
#include <QString>
#include <QStringList>

#include "products/logic/product_rows.h"

namespace pos::products {

struct FilterChoices {
  // The "all" entry first, then each category's display name in the database's order,
  // duplicates kept.
  QStringList display_list;
  // Display name to stored name; of two categories sharing a display name the later one wins.
  QHash<QString, QString> display_to_raw;
};

// The categories the filter offers (never the raw-materials one nor unnamed rows), named in
// `lang`. Database errors reach the caller.
FilterChoices filter_choices(const QString& all_label, const QString& lang);

// Every product, raw materials included, narrowed to low stock (a missing minimum counts as
// 5) and to one category by its stored name. `category_text` is the combo box's text: the
// "all" entry narrows nothing; a display name stands for its stored name; any other typed text
// is taken as a stored name.
ProductsQuery filter_query(bool low_stock, const QString& category_text,
                           const FilterChoices& choices);

}  // namespace pos::products
