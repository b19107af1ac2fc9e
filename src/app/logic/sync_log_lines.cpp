#include "app/logic/sync_log_lines.h"

#include <algorithm>

#include "core/clock.h"
#include "core/db.h"
#include "core/translator.h"

namespace pos::app {

QString sync_ready_text() { return _(QStringLiteral("sync_ready")); }

void SyncLogLines::append(const QString& line) {
  std::lock_guard guard(mutex_);
  lines_.append(line);
  while (lines_.size() > kKept) lines_.removeFirst();
}

void SyncLogLines::reset(const QStringList& lines) {
  std::lock_guard guard(mutex_);
  lines_ = lines;
}

QStringList SyncLogLines::lines() const {
  std::lock_guard guard(mutex_);
  return lines_;
}

QString SyncLogLines::text() const {
  std::lock_guard guard(mutex_);
  return lines_.join(QLatin1Char('\n'));
}

QString stamped_sync_line(const QString& message) {
  return QLatin1Char('[') + clock::now().toString(QStringLiteral("HH:mm:ss")) +
         QStringLiteral("] ") + message;
}

QStringList read_latest_sync_log(int limit) {
  auto conn = connect_db();
  conn.execute(
      "CREATE TABLE IF NOT EXISTS sync_log (id INTEGER PRIMARY KEY AUTOINCREMENT, message TEXT, "
      "created_at TIMESTAMP)");
  const auto rows = conn.execute("SELECT message FROM sync_log ORDER BY id DESC LIMIT ?", {limit});
  QStringList messages;
  for (const auto& row : rows) messages.append(row.text(0));
  std::reverse(messages.begin(), messages.end());
  return messages;
}

}  // namespace pos::app
