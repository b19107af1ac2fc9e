#pragma once

namespace pos {

// Creates or migrates every table, inserts the default settings and seed rows and runs the
// one-time repairs, all committed together. Idempotent. Throws db::DbError when the tables
// cannot be created; later steps print their error and go on.
void init_db();

}  // namespace pos
