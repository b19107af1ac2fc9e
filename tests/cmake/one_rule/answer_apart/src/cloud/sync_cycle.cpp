// Each alone, in a transaction of its own.
void take_answer(db::Connection& conn, const SyncPayload& payload, const QByteArray& body) {
  run.marked = mark_sent_rows(conn, payload);
  pulls::take_uploaded_customer_ids(conn, body, payload);
}
