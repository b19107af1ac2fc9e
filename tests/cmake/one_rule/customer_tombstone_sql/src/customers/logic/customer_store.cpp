// The same written as a statement, over two literals.
void remove_customer(db::Connection& conn, const QString& remote_id) {
  conn.execute(QStringLiteral("INSERT INTO deleted_records (table_name, remote_id) "
                              "VALUES ('customers', ?)"),
               {remote_id});
}
