// The kept deletions taken in a transaction of their own, apart from the marks.
void take_kept(db::Connection& conn, const SyncPayload& payload, const QByteArray& body) {
  pulls::keep_kept_customers(conn, body, payload);
}
