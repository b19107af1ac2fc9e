#pragma once
// How shared dialogs reach the cloud manager of the window they are shown in, without linking
// the main window: the top-level window that owns a cloud manager implements this.

class QWidget;

namespace pos {

class DirectSyncHost {
 public:
  virtual ~DirectSyncHost() = default;
  // Asks the window's cloud manager to push the unsynced rows now; does nothing without one.
  virtual void trigger_direct_sync() = 0;
  // Sends the expenses not yet delivered; a host without that push does nothing.
  virtual void push_pending_expenses() {}
};

// The host of the top-level window of `widget`, or null.
DirectSyncHost* direct_sync_host(QWidget* widget);
// Asks for a direct sync when that window is a host. Any failure is ignored: the change is
// already stored and the sync loop picks it up later.
void nudge_direct_sync(QWidget* widget);
// After a saved expense: the direct sync, then the expenses push. A failure of the first skips
// the second; neither is reported.
void request_expense_push(QWidget* widget);

}  // namespace pos
