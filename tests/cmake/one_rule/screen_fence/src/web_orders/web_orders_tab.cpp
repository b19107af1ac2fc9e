// Isolates the customer's name so its direction cannot reorder the number in brackets after it.
QString order_title(const WebOrder& order) {
  return QChar(kFirstStrongIsolate) + order.customer_name() +
         QChar(kPopDirectionalIsolate) + QStringLiteral(" (#") + order.id() + QLatin1Char(')');
}
