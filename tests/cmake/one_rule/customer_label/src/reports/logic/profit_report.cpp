// Shows an empty stored name as the cash customer and translates any other.
QString ProfitSums::customer_name(const QString& stored) {
  return stored.isEmpty() ? cash_customer_ : translate_customer_name(stored);
}
