#pragma once
// The products' substring index: a trigram full-text table over name, barcode, English and
// French name, kept by triggers on products, so a search touches only the products that can
// match instead of reading all of them.

#include <QString>
#include <optional>
#include <vector>

#include "core/db.h"

namespace pos {

// The order the sales grid lists products in: pinned first, then by stored name, the barcode
// settling equal names.
inline constexpr char kProductGridOrder[] = "is_pinned DESC, name ASC, barcode ASC";

// Creates the index, its key table, its triggers and the grid-order index when missing, and
// refills the index, ranked in grid order, when it does not hold one entry per product (a file
// from before it, or a restored copy) or when the full-text engine cannot open it. All of it
// lands or none of it does.
void create_product_search_index(db::Connection& conn);

// Checks the whole index with the full-text engine's own check, which finds damage that SQLite's
// integrity check passes, and builds it anew, ranked, when damaged; true when it did. Reads all
// of the index; call it inside a write transaction.
bool rebuild_product_search_if_damaged(db::Connection& conn);

// A trigger or table of the index as a file's schema stores it.
struct SchemaCode {
  QString name;
  QString sql;
};
// The index's triggers and its full-text table, older forms of a trigger included: a backup
// made by an earlier version of the program holds those. Nothing else in the schema runs code.
std::vector<SchemaCode> product_search_code();

// Ranks the whole index again in grid order when many products were added or changed since its
// last ranking, or builds it anew when the engine's whole check finds it damaged; true when it
// did. Searches are right without it, only slower, and at a large
// shop it takes seconds, so the program runs it in the background once its window is up. It
// takes the write lock for the ranking alone, and nothing when no ranking is due.
bool rank_product_search_if_due(db::Connection& conn);

// In the index, a product numbered below zero was ranked: the numbers below zero follow the
// grid order. A product numbered above zero was added or changed since, in no order. This
// counts the latter, stopping at `cap`.
qint64 products_changed_since_ranking(db::Connection& conn, qint64 cap);

// The products a full-text `match` holds, counted up to `cap`: a search picks its read by it.
qint64 indexed_candidates(db::Connection& conn, const QString& match, qint64 cap);

// The full-text query for the products whose texts hold every three-character piece of `text`,
// ignoring case, or none when the index cannot answer it: fewer than three characters, or a
// "%" or "_" that the search must treat as a wildcard. Those products are a superset of what
// LIKE matches (the pieces may stand apart or in another column, and the index also folds the
// case of letters beyond A to Z), so callers keep their LIKE test on the rows.
//
// Side by side takes the fewest pieces that cover the text: the fewest lists to intersect.
// Overlapping takes every piece: more lists, but fewer products that do not match pass them,
// which pays when each one passed costs a read of its row.
enum class PieceCover { kSideBySide, kOverlapping };
std::optional<QString> product_search_query(const QString& text,
                                            PieceCover cover = PieceCover::kSideBySide);

}  // namespace pos
