#include "ui/direct_sync_host.h"

#include <QWidget>

namespace pos {

DirectSyncHost* direct_sync_host(QWidget* widget) {
  if (!widget) return nullptr;
  return dynamic_cast<DirectSyncHost*>(widget->window());
}

bool with_direct_sync_host(QWidget* widget, const std::function<void(DirectSyncHost&)>& call) {
  DirectSyncHost* host = direct_sync_host(widget);
  if (!host) return false;
  try {
    call(*host);
  } catch (...) {
  }
  return true;
}

void nudge_direct_sync(QWidget* widget) {
  with_direct_sync_host(widget, [](DirectSyncHost& host) { host.trigger_direct_sync(); });
}

void request_expense_push(QWidget* widget) {
  with_direct_sync_host(widget, [](DirectSyncHost& host) {
    host.trigger_direct_sync();
    host.push_pending_expenses();
  });
}

}  // namespace pos
