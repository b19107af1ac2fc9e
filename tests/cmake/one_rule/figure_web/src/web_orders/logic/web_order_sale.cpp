// A line's quantity read as it stands.
double line_qty(const QJsonValue& qty) { return qty.toDouble(); }
