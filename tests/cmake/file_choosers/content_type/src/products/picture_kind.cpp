// Names a file's MIME type from its bytes alone, ignoring the extension.
QString kind(const QString& path) { return QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchContent).name(); }
