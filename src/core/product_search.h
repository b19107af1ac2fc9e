#pragma once
// The products' substring index: a trigram full-text table over name, barcode, English and
// French name, kept by triggers on products, so a search touches only the products that can
// match instead of reading all of them.

#include <QString>
#include <optional>

#include "core/db.h"

namespace pos {

// Creates the index, its key table, its triggers and the grid-order index when missing, and
// refills the index when it does not hold one entry per product (a file from before it, or a
// restored copy). All of it lands or none of it does.
void create_product_search_index(db::Connection& conn);

// The full-text query for the products whose texts hold every three-character piece of `text`,
// ignoring case, or none when the index cannot answer it: fewer than three characters, or a
// "%" or "_" that the search must treat as a wildcard. Those products are a superset of what
// LIKE matches (the pieces may stand apart or in another column, and the index also folds the
// case of letters beyond A to Z), so callers keep their LIKE test on the rows.
std::optional<QString> product_search_query(const QString& text);

}  // namespace pos
