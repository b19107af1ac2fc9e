// A column's text decoded where it is read.
QString first_name(sqlite3_stmt* stmt) {
  return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
}
