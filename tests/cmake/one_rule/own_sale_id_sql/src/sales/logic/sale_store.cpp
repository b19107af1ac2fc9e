// Sets is_synced to 2 by a pattern on remote_id; a sale whose remote_id is NULL is left alone.
void mark_own(db::Connection& conn) {
  conn.execute(QStringLiteral("UPDATE sales_transactions SET is_synced = 2 WHERE remote_id LIKE "
                              "'st_%'"));
}
