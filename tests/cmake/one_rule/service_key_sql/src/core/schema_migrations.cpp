// Old rows keyed in SQL beside the one place that keys them.
void backfill(db::Connection& conn) {
  conn.execute(QStringLiteral(
      "UPDATE customer_payments SET service_key = (SELECT value FROM settings WHERE key = "
      "'device_id') || ':customer_payments:' || id WHERE service_key IS NULL"));
}
