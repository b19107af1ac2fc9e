  // Matches one bracketed group at the end with the spaces around it: in "Soap (box) " it finds "
  // (box) ".
  static const QRegularExpression suffix(QStringLiteral("\\s*\\([^)]*\\)\\s*$"));
