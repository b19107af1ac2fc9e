#pragma once
// The main window's repeating work: the resource figures in the sidebar every two seconds and
// the due-debt reminder at the interval the settings give, whose card stands in a room of the
// window's layout. A child of the window: both end, and the reminder card closes, when the window
// goes.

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
  explicit SessionTimers(QWidget* window);

  // A new layout: the figures of `sidebar` are refreshed from now on (the chain of an earlier
  // sidebar stops), and an open reminder card is built again in the interface language, in the
  // same form, in `card_room`: a widget of the layout below the page, with a layout of its own,
  // shown while it holds the card, so the page never lies under the card.
  void attach_layout(AppSidebar* sidebar, QWidget* card_room);
  void start_debt_notification_timer();
  void restart_debt_notification_timer();
  QWidget* debt_notification_popup() const { return debt_notification_popup_; }

 private:
  void run_resource_refresh(int generation);
  void check_due_debt_notification();
  // Reads what is due and shows it on a fresh card in place of the open one. Nothing due keeps
  // the open card, or closes it when `rebuild` (the card's lines and language are then stale).
  void show_reminders(bool rebuild);
  // Lays the card out in its room and shows the room until the card goes.
  void put_in_room(QWidget* card);

  QWidget* window_;
  QPointer<QObject> self_;
  QPointer<AppSidebar> sidebar_;
  QPointer<QWidget> card_room_;
  int generation_ = 0;
  platform::CpuUsageMeter cpu_meter_;
  std::optional<SafeAfterJob> debt_notification_job_;
  QPointer<QWidget> debt_notification_popup_;
};

}  // namespace pos::app
