// The marks and the answer's ids in one write, the answer read once.
int take_upload_answer(db::Connection& conn, const SyncPayload& sent, const QByteArray& body) {
  const pulls::UploadedCustomers customers = pulls::read_upload_answer(body);
  db::WriteTransaction write(conn);
  pulls::take_uploaded_customer_ids(conn, customers, sent);
  return mark_sent_rows(conn, sent);
}
