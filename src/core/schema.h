#pragma once

namespace pos {

// Creates or migrates every table and inserts the default settings and seed rows. Idempotent.
// Throws db::DbError when the tables cannot be created; later steps report and go on.
void init_db();

}  // namespace pos
