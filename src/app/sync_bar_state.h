#pragma once
// The part of the sync bar that the cloud manager's threads reach: the kept lines and a guarded
// way back to the window. Shared between the window and the callbacks it registers.

#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>

#include "app/logic/sync_log_lines.h"

namespace pos::app {

struct SyncBarState {
  SyncLogLines lines;
  std::atomic<bool> bar_exists{false};
  QPointer<QObject> window;  // the main window, set on the user-interface thread

  // A log line from any thread: kept and shown while the bar exists, dropped otherwise.
  void notify(const QString& message);
  // A countdown text from any thread: shown on the user-interface thread.
  void countdown(const QString& text);
};

}  // namespace pos::app
