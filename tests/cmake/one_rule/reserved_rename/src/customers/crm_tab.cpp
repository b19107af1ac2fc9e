// Sets a customer's name by id; phone = phone leaves the number as it was.
void quick_rename(db::Connection& conn, qint64 id, const QString& name) {
  conn.execute(QStringLiteral("UPDATE customers SET phone = phone, "
                              "name = ? WHERE id = ?"),
               {name, id});
}
