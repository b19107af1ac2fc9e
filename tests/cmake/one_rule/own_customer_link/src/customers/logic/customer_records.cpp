// Sets remote_id on the customer with this local id, replacing any earlier value.
void link(db::Connection& conn, qint64 id, const QString& remote) {
  conn.execute(QStringLiteral("UPDATE customers SET remote_id = ? "
                              "WHERE id = ?"),
               {remote, id});
}
