// Splits a comma-separated setting into ids and drops empty parts, so "4,,7" gives two.
QStringList told_ids(db::Connection& conn) {
  return conn.scalar(QStringLiteral("SELECT value FROM settings WHERE key = ?"), {kTold})
      .toString()
      .split(QLatin1Char(','), Qt::SkipEmptyParts);
}
