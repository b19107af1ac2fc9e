#pragma once
// How shared dialogs reach the cloud manager of the window they are shown in, without linking
// the main window: the top-level window that owns a cloud manager implements this. Every call
// returns at once; the uploads run on the manager's own threads. A host without one of the
// pushes does nothing for it.

#include <QString>
#include <functional>

class QWidget;

namespace pos {

class DirectSyncHost {
 public:
  virtual ~DirectSyncHost() = default;
  // Asks the window's cloud manager to push the unsynced rows now; does nothing without one.
  virtual void trigger_direct_sync() = 0;
  virtual void push_pending_expenses() {}
  virtual void push_pending_purchase_receipts() {}
  virtual void push_pending_wage_employees() {}
  virtual void push_pending_wage_transactions() {}
  virtual void push_pending_recipes() {}
  virtual void push_pending_customer_payments() {}
  virtual void push_pending_supplier_payments() {}
  // Sends the queued deletions of purchases the cloud service holds.
  virtual void push_purchase_deletions() {}
  // Sends the edits of purchases the cloud service knows only by their ledger entry.
  virtual void push_purchase_edits() {}
  // Asks the cloud service to delete a removed salaried employee.
  virtual void delete_wage_employee_remote(const QString& /*remote_id*/) {}
  // Starts one full sync cycle; `complete` runs on the user-interface thread when it ends.
  // False when no cycle was started (the feature is off or one is running): no completion.
  virtual bool sync_products(std::function<void()> /*complete*/) { return false; }
  // A pull of the store's categories from the cloud service into the local table, to run on a
  // worker thread: it holds no window, never throws and answers true when the table was
  // updated. Empty when this window has no cloud manager to pull with, or its store is not
  // linked.
  virtual std::function<bool()> category_pull() { return {}; }
};

// The host of the top-level window of `widget`, or null.
DirectSyncHost* direct_sync_host(QWidget* widget);
// Runs `call` on the host of `widget`'s window; false when there is none. A failure inside the
// call is ignored: the change is already stored and the sync loop picks it up later.
bool with_direct_sync_host(QWidget* widget, const std::function<void(DirectSyncHost&)>& call);
// Asks for a direct sync when that window is a host.
void nudge_direct_sync(QWidget* widget);
// After a saved expense: the direct sync, then the expenses push. A failure of the first skips
// the second; neither is reported.
void request_expense_push(QWidget* widget);

}  // namespace pos
