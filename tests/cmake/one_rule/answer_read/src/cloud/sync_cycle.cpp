// Takes an upload's answer only if the body parses to a JSON object; otherwise marked keeps its
// value.
void take(const net::Response& answer) {
  const auto body = json::parse(QString::fromUtf8(answer.body));
  if (body && body->is_object()) marked = take_upload_answer(conn, payload, *body).marked;
}
