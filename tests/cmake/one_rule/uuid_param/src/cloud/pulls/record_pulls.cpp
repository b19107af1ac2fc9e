// Inserts an expense from the item's title and uuid, each turned into a bound value by param.
void insert_expense(db::Connection& conn, const json::Value& item) {
  conn.execute(QStringLiteral("INSERT INTO expenses (title, uuid) VALUES (?, ?)"),
               {param(item.find(QStringLiteral("title"))), param(item.find(
                                                                  QStringLiteral("uuid")))});
}
