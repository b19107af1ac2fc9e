#include "app/logic/sync_log_lines.h"

namespace pos::app {

LogText sync_ready_text() { return log_text(QStringLiteral("sync_ready")); }

void SyncLogLines::append(const SyncLogLine& line) {
  std::lock_guard guard(mutex_);
  lines_.append(line);
  has_new_ = true;
  while (lines_.size() > kKept) lines_.removeFirst();
}

void SyncLogLines::reset_stored(const QStringList& stored) {
  std::lock_guard guard(mutex_);
  lines_.clear();
  has_new_ = false;
  // A stored line carries its stamp in its text, so it has no time of its own here.
  for (const QString& line : stored) lines_.append({QDateTime(), LogText::plain(line)});
  if (lines_.isEmpty()) lines_.append({QDateTime(), sync_ready_text()});
  while (lines_.size() > kKept) lines_.removeFirst();
}

bool SyncLogLines::has_new_lines() const {
  std::lock_guard guard(mutex_);
  return has_new_;
}

QStringList SyncLogLines::lines() const {
  QList<SyncLogLine> kept;
  {
    std::lock_guard guard(mutex_);
    kept = lines_;
  }
  QStringList shown;
  for (const SyncLogLine& line : kept) shown.append(line.stamped());
  return shown;
}

}  // namespace pos::app
