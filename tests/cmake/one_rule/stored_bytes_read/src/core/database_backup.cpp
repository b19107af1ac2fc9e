// A column's text read into a pointer, then decoded by hand.
std::optional<QString> cell(sqlite3* db, sqlite3_stmt* stmt, int i, int* rc) {
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
  if (!t && sqlite3_errcode(db) == SQLITE_NOMEM) *rc = SQLITE_NOMEM;
  return t ? std::optional<QString>(QString::fromUtf8(t)) : std::nullopt;
}
