/*
 * Formats sync messages and keeps them in a table that both the writer and the reader create on
 * demand, so either may run first.
 */
#include "settings/logic/sync_log.h"

#include <algorithm>

#include "core/db.h"

namespace pos::settings {

QString sync_log_timestamp(const QDateTime& at) { return at.toString(QStringLiteral("HH:mm:ss")); }

QString sync_log_line(const QString& timestamp, const QString& message) {
  return QLatin1Char('[') + timestamp + QStringLiteral("] ") + message;
}

void store_sync_log_line(const QString& line) {
  db::Connection conn = connect_db();
  conn.execute(QString::fromLatin1(SYNC_LOGS_TABLE_SQL));
  conn.execute(QStringLiteral("INSERT INTO sync_logs (message) VALUES (?)"), {line});
  conn.commit();
}

QStringList load_sync_log_lines(int limit) {
  db::Connection conn = connect_db();
  conn.execute(QString::fromLatin1(SYNC_LOGS_TABLE_SQL));
  QStringList lines;
  // Descending ids let LIMIT keep the newest rows. With ids 1 to 5 and a limit of 3 this yields 5,
  // 4, 3, which the reversal below turns into 3, 4, 5.
  for (const db::Row& row : conn.execute(
           QStringLiteral("SELECT message FROM sync_logs ORDER BY id DESC LIMIT ?"), {limit})) {
    lines << row.text(0);
  }
  std::reverse(lines.begin(), lines.end());
  return lines;
}

}  // namespace pos::settings
