#pragma once
// A record the cloud may hold was removed here: the mark tells the sync to delete it there and
// keeps the next pull from bringing it back. Written inside the removal's transaction.

#include <QString>

#include "core/db.h"

namespace pos {

void write_tombstone(db::Connection& conn, const QString& table_name, const QString& remote_id);

// A customer's removal, by her service id (else her name), with her name, her row's id here and
// the debt this computer showed for her: another computer may have recorded a sale or payment of
// hers that this one never saw, and the service deletes her only at that debt. One it keeps comes
// back here as that row. Her payments here not yet sent go up under that name, before it.
void write_customer_tombstone(db::Connection& conn, const QString& remote_id, const QString& name,
                              qint64 customer_id, double debt_seen);

}  // namespace pos
