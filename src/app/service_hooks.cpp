#include "app/service_hooks.h"

namespace pos::app {

namespace {

ReminderHooks& reminders() {
  static ReminderHooks hooks;
  return hooks;
}

PollingHooks& polling() {
  static PollingHooks hooks;
  return hooks;
}

}  // namespace

void set_reminder_hooks(ReminderHooks hooks) { reminders() = std::move(hooks); }
const ReminderHooks& reminder_hooks() { return reminders(); }
void set_topup_polling_hooks(PollingHooks hooks) { polling() = std::move(hooks); }
const PollingHooks& topup_polling_hooks() { return polling(); }

}  // namespace pos::app
