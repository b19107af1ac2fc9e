#pragma once
// The product rows themselves: added, changed and deleted by the product editor, the raw
// materials and the categories through here, inside the caller's transaction, so the rules of
// the row (unsynced after a write, the key it is found by) live in one place.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

#include "core/db.h"

namespace pos::catalog {

// Columns by name with their values; names come from the caller's fixed list, never from input
// (a name that is not a plain column name is refused with db::DbError).
using ProductColumns = std::vector<std::pair<QString, QVariant>>;

// A change made here waits for the next upload; a row written from the cloud service's own
// copy is marked synced, so the upload does not send it back. The service's fields written
// under a stock move not yet uploaded leave the row waiting with its stock alone.
enum class Marking { unsent, from_cloud, under_stock_move };

// The SET terms that leave a product row waiting for its upload; every write of this library
// that marks a row unsent uses one of them. A change of the row's own fields waits as the whole
// row, which the pulls leave as it is until its upload.
QString whole_row_unsent();
// A stock move alone: a row that had nothing else waiting keeps only its stock pending, so the
// products pull may give it the service's other fields. `same_fields` is an SQL condition on
// the old row telling that the write leaves every other field as it was ("1" for a bare move);
// when it fails the row waits whole. Its parameters come before the statement's others.
QString stock_move_unsent(const QString& same_fields = QStringLiteral("1"));

// Adds the row, unsynced unless it comes from the cloud service.
void insert_product(db::Connection& conn, const ProductColumns& columns,
                    Marking marking = Marking::unsent);

enum class Stamp { keep, local_now };
// Changes the row of `barcode` and marks it as `marking` says; `local_now` also stamps
// `last_updated` with the local time. False when no row has that barcode.
bool update_product(db::Connection& conn, const QString& barcode, const ProductColumns& columns,
                    Stamp stamp = Stamp::keep, Marking marking = Marking::unsent);

// Deletes the row; false when no row has that barcode. The caller leaves the tombstone.
bool delete_product(db::Connection& conn, const QString& barcode);

// The statement an import writes each product with: `columns` (barcode first, then the
// columns the file carries) on a new row or over an existing one, which keeps its other
// columns; the row is left unsynced and stamped with a last bound value. It returns the row's
// can_sell_carton and unit.
QString import_upsert_sql(const QStringList& columns);

// Moves every product of category `from` to `to`; the number moved.
int reassign_category(db::Connection& conn, qint64 from, qint64 to);

// Raw materials without a category go under `category` when given; none of them is shown on
// the website.
void file_raw_materials(db::Connection& conn, std::optional<qint64> category);

}  // namespace pos::catalog
