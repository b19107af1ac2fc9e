// A column's text goes through utf8_text; SQLite's own messages are no stored bytes.
std::optional<QString> cell(sqlite3* db, sqlite3_stmt* stmt, int i, int* rc) {
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
  if (!t && sqlite3_errcode(db) == SQLITE_NOMEM) *rc = SQLITE_NOMEM;
  const auto length = static_cast<size_t>(sqlite3_column_bytes(stmt, i));
  return t ? std::optional<QString>(utf8_text(std::string_view(t, length))) : std::nullopt;
}
QString error(sqlite3* db) { return QString::fromUtf8(sqlite3_errmsg(db)); }
// A time of day is no identity: "%1:%2" filled with hours and minutes.
QString clock_text(int hours, int minutes) {
  return QStringLiteral("%1:%2").arg(hours, 2, 10, QLatin1Char('0')).arg(minutes, 2, 10,
                                                                          QLatin1Char('0'));
}
// The cap is written once, as 10 * 1024 * 1024, in picture_file.h.
// A trigger's body ends with END, inside a literal that starts with CREATE; a word searched for.
const char* const kTrigger =
    "CREATE TRIGGER t AFTER INSERT ON a BEGIN "
    "DELETE FROM b; "
    "END";
int body_at(const QString& sql) { return sql.indexOf(QLatin1String(" BEGIN ")); }
