// The marks and the answer's ids in one write.
int take_upload_answer(db::Connection& conn, const SyncPayload& sent, const QByteArray& body) {
  db::WriteTransaction write(conn);
  pulls::take_uploaded_customer_ids(conn, body, sent);
  return mark_sent_rows(conn, sent);
}
