// The one place that gives a record its identity at the service.
QString set_key_sql(const char* table) {
  return QStringLiteral("UPDATE %1 SET service_key = ? || ':%1:' || id WHERE id = ?")
      .arg(QLatin1String(table));
}
