// A purchase that marks the supplier before it moves the debt.
void receive(db::Connection& conn, double unpaid, const QString& name) {
  conn.execute(QStringLiteral("UPDATE suppliers SET is_synced = 0, debt = debt + ? WHERE name = ?"),
               {unpaid, name});
}
