// Wraps the name in U+2068 and U+2069, which keeps its direction apart from the text around it.
QString customer_line(const QString& name) { return QChar(0x2068) + name + QChar(0x2069); }
