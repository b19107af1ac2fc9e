// A download bounded by a cap written out again.
std::optional<QByteArray> picture(const HttpAnswer& answer) {
  if (answer.body.size() > 10 * 1024 * 1024) return std::nullopt;
  return answer.body;
}
