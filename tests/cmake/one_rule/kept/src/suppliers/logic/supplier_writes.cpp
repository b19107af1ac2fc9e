// A payment moves the debt alone; an edit of the supplier marks it.
void pay(db::Connection& conn, double debt, const QString& name) {
  conn.execute(QStringLiteral("UPDATE suppliers SET debt = ? WHERE name = ?"), {debt, name});
}
void edit(db::Connection& conn, const QString& name, const QString& phone, double debt) {
  conn.execute(QStringLiteral("UPDATE suppliers SET name = ?, phone = ?, debt = ?, is_synced = 0 "
                              "WHERE name = ?"),
               {name, phone, debt, name});
}
// A mark read in the condition is no mark written.
void pull_debt(db::Connection& conn, double debt, qint64 id) {
  conn.execute(QStringLiteral("UPDATE suppliers SET debt = ? WHERE id = ? AND is_synced = 1"),
               {debt, id});
}
