// Ignores case and extra white space, so "  Cash  CUSTOMER " matches.
bool looks_like_the_cash_customer(const QString& name) {
  return name.simplified().toCaseFolded() == QStringLiteral("cash customer");
}
