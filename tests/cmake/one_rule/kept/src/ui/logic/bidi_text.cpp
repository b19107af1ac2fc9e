// Puts a direction mark and an isolate opener, both chosen by rtl, before the text.
QString in_interface_direction(const QString& text) {
  const QString opening = rtl ? QStringLiteral("\u200F\u2067") : QStringLiteral("\u200E\u2066");
  return opening + text;
}
QString isolated(const QString& part) { return fenced(part); }
