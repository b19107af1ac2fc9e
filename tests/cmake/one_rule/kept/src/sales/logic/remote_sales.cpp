// Builds an upload id by prefixing the row id: 42 gives st_42.
QString own_upload_id(qint64 id) { return QStringLiteral("st_") + QString::number(id); }
