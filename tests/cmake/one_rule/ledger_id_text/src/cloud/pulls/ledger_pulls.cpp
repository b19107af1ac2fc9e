// Gets an entry's id as text by passing item i's "id" field to id_text.
std::optional<QString> entry_id(const json::Array& items, size_t i) {
  return id_text(items[i].find(QStringLiteral("id")));
}
