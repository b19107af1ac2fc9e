// Matches names that look alike by comparing ICU confusable skeletons rather than the letters
// typed.
bool looks_like_the_cash_customer(const QString& name) {
  UErrorCode status = U_ZERO_ERROR;
  UChar out[64];
  const int32_t n = uspoof_getSkeleton(checker, 0, name.utf16(), name.size(), out, 64, &status);
  // A skeleton spells "m" as "rn", hence "Custorner" here.
  return QString::fromUtf16(out, n) == QStringLiteral("Cash Custorner");
}
