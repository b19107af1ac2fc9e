// Fences the name before it enters the sentence, so its writing direction does not reorder the
// rest.
QString confirm_line(const QString& name) {
  return _(QStringLiteral("delivery_confirm_text"), {pos::fenced(name)});
}
