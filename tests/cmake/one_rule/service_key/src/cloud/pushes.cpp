// The key made from the device id of the moment a row is sent.
void add_key(Headers& headers, const QString& device, const char* table, qint64 id) {
  const QString key =
      device + QLatin1Char(':') + QString::fromUtf8(table) + QLatin1Char(':') + QString::number(id);
  headers.push_back({QStringLiteral("Idempotency-Key"), key});
}
