// The main window as the pages' host of the cloud manager: the pushes and relays they ask for
// right after a commit.
#include "app/pos_app.h"
#include "cloud/catalog_pulls.h"
#include "cloud/cloud_sync_manager.h"
#include "cloud/push_launcher.h"
#include "cloud/relays.h"
#include "suppliers/logic/supplier_ledger.h"

namespace pos::app {

namespace {

// The relays hold no running flag: each call sends what waits, and the service takes a repeat
// of a delete or an edit as the same change. They read the key on their worker.
void relay(CloudSyncManager* manager, bool edits) {
  if (!manager || !manager->has_store_id() || !manager->may_have_api_key()) return;
  const cloud::RequestContext context = manager->request_context();
  manager->run_in_background([context, edits] {
    if (edits) {
      cloud::relay_purchase_edits(context, suppliers::note_paid);
    } else {
      cloud::relay_deletions(context);
    }
  });
}

}  // namespace

void POSApp::trigger_direct_sync() {
  if (cloud_manager_) cloud_manager_->trigger_direct_sync();
}

bool POSApp::sync_products(std::function<void()> complete) {
  return cloud_manager_ && cloud_manager_->sync_products(std::move(complete));
}

std::function<bool()> POSApp::category_pull() {
  // No request while the store is not linked: it could only fail. The pull reads the key itself.
  if (!cloud_manager_ || !cloud_manager_->has_store_id() || !cloud_manager_->may_have_api_key())
    return {};
  // A copy of what the request needs: the worker never holds the window or the manager.
  const cloud::RequestContext context = cloud_manager_->request_context();
  return [context] {
    try {
      return cloud::pull_categories_from_server(context);
    } catch (...) {
      return false;
    }
  };
}

void POSApp::push_pending_expenses() {
  if (pushes_) pushes_->launch(cloud::PushKind::Expenses);
}

void POSApp::push_pending_purchase_receipts() {
  if (pushes_) pushes_->launch(cloud::PushKind::PurchaseReceipts);
}

void POSApp::push_pending_wage_employees() {
  if (pushes_) pushes_->launch(cloud::PushKind::WageEmployees);
}

void POSApp::push_pending_wage_transactions() {
  if (pushes_) pushes_->launch(cloud::PushKind::WageTransactions);
}

void POSApp::push_pending_recipes() {
  if (pushes_) pushes_->launch(cloud::PushKind::Recipes);
}

void POSApp::push_pending_customer_payments() {
  if (pushes_) pushes_->launch(cloud::PushKind::CustomerPayments);
}

void POSApp::push_pending_supplier_payments() {
  if (pushes_) pushes_->launch(cloud::PushKind::SupplierPayments);
}

void POSApp::push_purchase_deletions() { relay(cloud_manager_, false); }

void POSApp::push_purchase_edits() { relay(cloud_manager_, true); }

void POSApp::delete_wage_employee_remote(const QString& remote_id) {
  // The wages page wrote the tombstone with the deletion; this sends it and any still waiting.
  if (!remote_id.isEmpty()) relay(cloud_manager_, false);
}

}  // namespace pos::app
