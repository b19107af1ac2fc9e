// The activity log is kept in Arabic whatever the interface language.
void record_activity(const QString& label, const QString& value) {
  parts << arabic_text(label) + QStringLiteral(": ") + value;
}
