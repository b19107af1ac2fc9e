// A held order taken in a transaction of its own statements.
void take_held_order(db::Connection& conn, qint64 id) {
  conn.execute(QStringLiteral("BEGIN IMMEDIATE"));
  conn.execute(QStringLiteral("DELETE FROM pending_orders WHERE id = ?"), {id});
  conn.execute("COMMIT");
}
