#pragma once
// The main window's repeating work: the resource figures in the sidebar every two seconds and
// the due-debt reminder at the interval the settings give.

#include <QObject>
#include <QPointer>
#include <optional>

#include "core/safe_after.h"
#include "platform/logic/system_figures.h"

class QWidget;

namespace pos::app {

class AppSidebar;

class SessionTimers : public QObject {
  Q_OBJECT

 public:
  // Reminder pop-ups open over `window`.
  explicit SessionTimers(QWidget* window);

  // Refreshes the figures of `sidebar` from now on; the chain of an earlier sidebar stops.
  void watch_resources(AppSidebar* sidebar);
  void start_debt_notification_timer();
  void restart_debt_notification_timer();
  QWidget* debt_notification_popup() const { return debt_notification_popup_; }

 private:
  void run_resource_refresh(int generation);
  void check_due_debt_notification();

  QWidget* window_;
  QPointer<QObject> self_;
  QPointer<AppSidebar> sidebar_;
  int generation_ = 0;
  platform::CpuUsageMeter cpu_meter_;
  std::optional<SafeAfterJob> debt_notification_job_;
  QPointer<QWidget> debt_notification_popup_;
};

}  // namespace pos::app
