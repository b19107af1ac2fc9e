// The answer's customers taken where the payload is made.
int take_answer(db::Connection& conn, const SyncPayload& sent, const QByteArray& body) {
  const auto customers = pulls::read_upload_answer(body);
  return mark_sent_rows(conn, sent);
}
