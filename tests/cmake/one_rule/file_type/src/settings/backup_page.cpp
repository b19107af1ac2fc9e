// A chooser whose file type is named in English whatever the interface language.
const QString kFilter = QStringLiteral("SQLite DB (*.db)");
