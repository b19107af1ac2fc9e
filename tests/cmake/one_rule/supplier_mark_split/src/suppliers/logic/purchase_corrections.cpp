// A correction whose statement runs over two literals.
void correct(db::Connection& conn, double change, const QString& name) {
  conn.execute(QStringLiteral("UPDATE suppliers SET debt = COALESCE(debt, 0) + ?, "
                              "is_synced = 0 WHERE name = ?"),
               {change, name});
}
