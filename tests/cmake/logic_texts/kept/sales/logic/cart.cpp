// Supplies fixed Arabic unit names; split_line_name keeps the raw name whole and pairs it with the
// piece unit.
const QString kPieceUnit = QStringLiteral("قطعة");
LineUnit split_line_name(const QString& raw) { return {raw, kPieceUnit}; }
const char kQuote = '"';  // "نهاية"
QString carton_name() { return QString::fromUtf8("كرتون"); }
