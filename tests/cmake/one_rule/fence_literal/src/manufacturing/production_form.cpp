// Wraps the name in the Unicode isolate pair U+2068 and U+2069, so its direction does not disturb
// the quantity.
QString material_line(const QString& name, const QString& qty) {
  return QStringLiteral("\u2068") + name + QStringLiteral("\u2069: ") + qty;
}
