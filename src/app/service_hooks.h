#pragma once
// Where modules that the main window does not link directly plug in: the reminder check and
// the mobile top-up polling. Unset hooks do nothing.

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "cloud/request_context.h"

namespace pos::app {

struct ReminderLine {
  QString icon;
  QString text;
  QString color;
};

struct ReminderHooks {
  // The due debts, expired products and low stock; may throw (database errors).
  std::function<std::vector<ReminderLine>()> build_notification_lines;
  // Builds the card as a child of `room`, open or `folded`, and returns it; the main window lays
  // it out in that room.
  std::function<QWidget*(QWidget* room, const std::vector<ReminderLine>& lines, bool folded)>
      show_popup;
};

struct PollingHooks {
  // `cloud`: the main window's manager, whose identity and API key the polling reads.
  std::function<void(const cloud::RequestContext& cloud)> start;
  std::function<void()> stop;
};

void set_reminder_hooks(ReminderHooks hooks);
const ReminderHooks& reminder_hooks();
void set_topup_polling_hooks(PollingHooks hooks);
const PollingHooks& topup_polling_hooks();

}  // namespace pos::app
