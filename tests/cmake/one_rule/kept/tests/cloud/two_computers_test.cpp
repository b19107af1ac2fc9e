  static QVariant value(const test::TempProgramDir& computer, const QString& sql) {
