#pragma once
// What the sync bar shows: the newest two sync-log lines, written from any thread and read on
// the user-interface thread under one lock. A line of this run is kept typed and rendered in
// the interface language whenever it is shown; a line read back from `sync_log` stays as stored.

#include <QString>
#include <QStringList>
#include <mutex>

#include "core/log_text.h"

namespace pos::app {

// The bar's text before any line is known.
LogText sync_ready_text();

class SyncLogLines {
 public:
  static constexpr int kKept = 2;

  // Adds a line of this run as the newest, dropping the oldest beyond two.
  void append(const SyncLogLine& line);
  // Replaces every line by lines read back as stored (or the ready text when none).
  void reset_stored(const QStringList& stored);
  // True once a line of this run has come; the stored ones are then not read again.
  bool has_new_lines() const;
  // Stamped, in the current language, older line first.
  QStringList lines() const;

 private:
  mutable std::mutex mutex_;
  QList<SyncLogLine> lines_;
  bool has_new_ = false;
};

}  // namespace pos::app
