// Matches two reserved names exactly; an extra space or other spelling returns false.
bool built_in_customer(const QString& name) {
  return name == QStringLiteral("العميل النقدي") ||
         name == QStringLiteral("دورفان (المتجر الالكتروني)");
}
