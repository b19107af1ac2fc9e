// The period told by a button's caption, the translated text first.
Span span_of(const QString& filter) {
  if (_(QStringLiteral("crm_filter_today")) == filter) return Span::today;
  return Span::all;
}
