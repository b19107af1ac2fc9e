#include "app/session_timers.h"

#include <QLayout>
#include <QWidget>
#include <algorithm>
#include <exception>
#include <iostream>
#include <limits>

#include "app/app_sidebar.h"
#include "app/logic/navigation.h"
#include "app/service_hooks.h"
#include "core/db.h"
#include "core/text.h"

namespace pos::app {

SessionTimers::SessionTimers(QWidget* window) : QObject(window), window_(window) { self_ = this; }

void SessionTimers::attach_layout(AppSidebar* sidebar, QWidget* card_room) {
  sidebar_ = sidebar;
  card_room_ = card_room;
  // Each layout build starts one refresh chain; the chain of an older layout stops.
  run_resource_refresh(++generation_);
  if (debt_notification_popup_) show_reminders(true);
}

void SessionTimers::run_resource_refresh(int generation) {
  if (generation != generation_ || !sidebar_) return;
  try {
    const auto cpu = cpu_meter_.read_percent();
    const auto memory = platform::memory_percent();
    if (cpu && memory) sidebar_->set_resource_usage(resource_usage_text(*cpu, *memory));
  } catch (...) {
  }
  pos::_safe_after(self_, 2000, [this, generation] { run_resource_refresh(generation); });
}

void SessionTimers::start_debt_notification_timer() {
  debt_notification_job_.reset();
  debt_notification_popup_ = nullptr;
  check_due_debt_notification();
}

void SessionTimers::restart_debt_notification_timer() {
  if (debt_notification_job_) {
    cancel_safe_after(*debt_notification_job_);
    debt_notification_job_.reset();
  }
  check_due_debt_notification();
}

void SessionTimers::check_due_debt_notification() {
  const bool enabled = get_setting("debt_notifications_enabled", "1") != QLatin1String("0");
  const auto minutes = parse_int(get_setting("debt_notification_interval", "60"));
  // Below one minute the checks would run back to back; such values are never offered.
  const qint64 interval = minutes && *minutes >= 1 && *minutes <= 1440 * 365 ? *minutes : 60;
  if (enabled) show_reminders(false);
  const qint64 delay_ms = interval * 60 * 1000;
  debt_notification_job_ = pos::_safe_after(
      self_, static_cast<int>(std::min<qint64>(delay_ms, std::numeric_limits<int>::max())),
      [this] { check_due_debt_notification(); });
}

void SessionTimers::show_reminders(bool rebuild) {
  try {
    const ReminderHooks& hooks = reminder_hooks();
    if (!hooks.build_notification_lines || !hooks.show_popup) return;
    const auto lines = hooks.build_notification_lines();
    if (lines.empty() && !rebuild) return;
    // A fresh card keeps the form the user left the one it replaces in (a live switch, the next
    // check): folded, the page keeps its height.
    const bool folded =
        debt_notification_popup_ && debt_notification_popup_->property("folded").toBool();
    if (debt_notification_popup_) delete debt_notification_popup_.data();
    if (lines.empty() || !card_room_) return;
    debt_notification_popup_ = hooks.show_popup(card_room_, lines, folded);
    put_in_room(debt_notification_popup_);
  } catch (const std::exception& e) {
    std::cerr << "Debt notification error: " << e.what() << std::endl;
  }
}

void SessionTimers::put_in_room(QWidget* card) {
  if (!card || !card_room_) return;
  if (QLayout* row = card_room_->layout()) row->addWidget(card);
  card_room_->show();
  QPointer<QWidget> room = card_room_;
  // The pointer to the card is cleared before its destroyed signal: an old card replaced by a
  // new one leaves the room shown.
  connect(card, &QObject::destroyed, this, [this, room] {
    if (room && !debt_notification_popup_) room->hide();
  });
}

}  // namespace pos::app
