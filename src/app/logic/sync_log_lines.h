#pragma once
// What the sync bar shows: the newest two sync-log lines, written from any thread and read on
// the user-interface thread under one lock.

#include <QString>
#include <QStringList>
#include <mutex>

namespace pos::app {

// The bar's text before any line is known.
QString sync_ready_text();

class SyncLogLines {
 public:
  static constexpr int kKept = 2;

  // Adds a line as the newest, dropping the oldest beyond two.
  void append(const QString& line);
  void reset(const QStringList& lines);
  QStringList lines() const;
  // Older line on top.
  QString text() const;

 private:
  mutable std::mutex mutex_;
  QStringList lines_;
};

// "[HH:MM:SS] message" stamped with the local time now.
QString stamped_sync_line(const QString& message);

// Creates `sync_log` when missing and returns its newest `limit` messages, oldest first.
// Throws db::DbError.
QStringList read_latest_sync_log(int limit);

}  // namespace pos::app
