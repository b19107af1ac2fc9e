// Old rows keyed in SQL by joining the parts with colons.
void key_old_rows(db::Connection& conn, const QString& device) {
  conn.execute(QStringLiteral("UPDATE wage_transactions SET service_key = ? || ':' || "
                              "'wage_transactions' || ':' || id WHERE service_key IS NULL"),
               {device});
}
