// An id through the one reader of ids, a barcode through the reader of keys, a paid text beside.
void read_sale(const json::Value& item, ListedSale& s) {
  s.remote = service_id(item.find(QStringLiteral("id")));
  s.barcode = key_text(item.find(QStringLiteral("barcode"))).value_or(QString());
  s.date = param(item.find(QStringLiteral("date")));
  s.paid = request.paid_text();
}
