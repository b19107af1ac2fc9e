// Looks up receipt_id and leaves its conversion to text to the pulls' key reader.
std::optional<QString> answer_id(const json::Value& doc) {
  return pulls::key_text(doc.find(QStringLiteral("receipt_id")));
}
