#pragma once
// A record the cloud may hold was removed here: the mark tells the sync to delete it there and
// keeps the next pull from bringing it back. Written inside the removal's transaction.

#include <QString>

#include "core/db.h"

namespace pos {

void write_tombstone(db::Connection& conn, const QString& table_name, const QString& remote_id);

}  // namespace pos
