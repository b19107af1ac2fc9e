// Reads a name straight from SQLite: out of memory, it would be an empty name.
#include <sqlite3.h>

const char* name_of(sqlite3_stmt* stmt) {
  return reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
}
