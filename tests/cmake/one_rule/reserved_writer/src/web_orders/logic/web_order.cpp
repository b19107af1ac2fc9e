// Adds a customer with no debt; a row that would break a uniqueness constraint is skipped without
// an error.
void add_walk_in(db::Connection& conn, const QString& name) {
  conn.execute(QStringLiteral("INSERT OR IGNORE INTO customers (name, debt) VALUES (?, 0)"), {name});
}
