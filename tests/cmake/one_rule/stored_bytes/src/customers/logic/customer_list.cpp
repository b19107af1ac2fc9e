// Reads a stored name from its bytes itself.
QString name_of(const db::RowCursor& r) {
  const std::string_view v = r.utf8(0);
  return QString::fromUtf8(v.data(), static_cast<qsizetype>(v.size()));
}
