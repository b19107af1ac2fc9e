// The key filled into a form from the device id of the moment a row is sent.
QString payment_key(const QString& device, qint64 id) {
  return QStringLiteral("%1:%2:%3")
      .arg(device, QStringLiteral("customer_payments"), QString::number(id));
}
