#pragma once
// The part of the sync bar that the cloud manager's threads reach: the kept lines and a guarded
// way back to the bar on screen. Shared between the window, its bar and the callbacks it
// registers; it outlives each bar, which a new layout builds afresh.

#include <QObject>
#include <QPointer>
#include <QString>
#include <mutex>

#include "app/logic/sync_log_lines.h"

namespace pos::app {

struct SyncBarState {
  SyncLogLines lines;

  // Until a line of this run has come, the stored lines are read again (or the ready text).
  // User-interface thread.
  void read_stored_lines();
  // A log line from any thread: kept, whether a bar exists or not (the loading screen is up, or
  // the layout is being rebuilt), and shown on the bar when there is one.
  void notify(const SyncLogLine& line);
  // A countdown text from any thread: shown on the user-interface thread.
  void countdown(const QString& text);

  // The bar on screen; set on the user-interface thread, read from any.
  void set_bar(QObject* bar) {
    std::lock_guard lock(mutex_);
    bar_ = bar;
  }
  QPointer<QObject> bar() const {
    std::lock_guard lock(mutex_);
    return bar_;
  }

 private:
  mutable std::mutex mutex_;
  QPointer<QObject> bar_;
};

}  // namespace pos::app
