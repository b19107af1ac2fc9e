// A supplier's opening debt taken as it stands.
void take(const json::Value& item) {
  const QVariant opening = param_or(item, QStringLiteral("opening_debt"), 0);
}
