// A customer's deletion without the debt shown here: the service would delete her whatever
// another computer recorded.
void remove_customer(db::Connection& conn, const QString& name) {
  write_tombstone(conn, QStringLiteral("customers"), name);
  conn.execute(QStringLiteral("DELETE FROM customers WHERE name = ?"), {name});
}
