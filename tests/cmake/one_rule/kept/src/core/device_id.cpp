// The one place that gives a record its identity at the service.
QString set_key_sql(const char* table) {
  return QStringLiteral("UPDATE %1 SET service_key = ? || ':%1:' || id WHERE id = ?")
      .arg(QLatin1String(table));
}
// The device id read inside a statement that stores it is no read of a setting beside the helper.
const char* const kKeyFromDevice =
    "NULLIF((SELECT value FROM settings WHERE key = 'device_id'), '')";
