// Renames a customer by id, silently doing nothing when the new name is reserved.
void rename(db::Connection& conn, qint64 id, const QString& name) {
  if (names_a_reserved_customer(name)) return;
  conn.execute(QStringLiteral("UPDATE customers SET name = ? WHERE id = ?"), {name, id});
}
