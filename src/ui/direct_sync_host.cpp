#include "ui/direct_sync_host.h"

#include <QWidget>

namespace pos {

DirectSyncHost* direct_sync_host(QWidget* widget) {
  if (!widget) return nullptr;
  return dynamic_cast<DirectSyncHost*>(widget->window());
}

void nudge_direct_sync(QWidget* widget) {
  try {
    if (DirectSyncHost* host = direct_sync_host(widget)) host->trigger_direct_sync();
  } catch (...) {
  }
}

void request_expense_push(QWidget* widget) {
  try {
    if (DirectSyncHost* host = direct_sync_host(widget)) {
      host->trigger_direct_sync();
      host->push_pending_expenses();
    }
  } catch (...) {
  }
}

}  // namespace pos
