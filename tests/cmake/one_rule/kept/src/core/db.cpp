// The wrapper runs the transactions' own statements.
void begin(Connection& conn) { conn.execute(QStringLiteral("BEGIN IMMEDIATE")); }
// The one read of a setting on a connection.
std::optional<QVariant> stored_setting(db::Connection& conn, const QString& key) {
  const auto row =
      conn.fetch_one(QStringLiteral("SELECT value FROM settings WHERE key = ?"), {key});
  return row ? std::optional<QVariant>(row->value(0)) : std::nullopt;
}
