#pragma once

#include <QString>
#include <optional>

#include "core/db.h"

namespace pos {

// The layout version init_db writes into the file (its user_version). Raise it with every step
// that adds a table or a column: a file of a later layout is then known as one.
inline constexpr int kSchemaVersion = 2;

// Creates or migrates every table, inserts the default settings and seed rows and runs the
// one-time repairs, all committed together. Idempotent. Throws db::DbError when the tables
// cannot be created; later steps print their error and go on.
void init_db();

// The same steps on the database open on `conn`, in the caller's transaction; the first step
// that fails throws.
void bring_forward(db::Connection& conn);

// The first table or column of this program's layout that the database open on `conn` lacks,
// as "table" or "table.column"; none when it holds them all. The layout is the one
// bring_forward makes on an empty file.
std::optional<QString> missing_from_layout(db::Connection& conn);

}  // namespace pos
