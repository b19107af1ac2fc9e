// A payment that sends the supplier's details again with its debt.
void pay(db::Connection& conn, double debt, const QString& name) {
  conn.execute(QStringLiteral("UPDATE suppliers SET debt = ?, is_synced = 0 WHERE name = ?"),
               {debt, name});
}
