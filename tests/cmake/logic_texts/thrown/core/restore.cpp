// A refusal thrown with its Arabic words reaches the message box as it stands.
void check_file(const QString& path) {
  if (!is_database(path)) throw RestoreRefused(QStringLiteral("الملف ليس نسخة احتياطية"));
}
