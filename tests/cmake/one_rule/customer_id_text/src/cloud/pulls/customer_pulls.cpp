// Reads the service's id as text, falling back to an empty string when id_text yields nothing.
QString customer_remote_id(const json::Value& item) {
  return id_text(item.find(QStringLiteral("id"))).value_or(QString());
}
