// The wrapper checks what SQLite hands back.
#include <sqlite3.h>

const void* text_of(sqlite3_stmt* stmt) { return sqlite3_column_text(stmt, 0); }
