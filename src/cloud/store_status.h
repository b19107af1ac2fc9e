#pragma once
// The store's open/closed status: kept in the setting `store_status`, sent to the cloud service
// and, in direct mode, to the shop's web site. Each function runs on the thread that calls it.

#include <QString>
#include <optional>

#include "cloud/request_context.h"
#include "core/user.h"

namespace pos::cloud {

struct StatusOutcome {
  bool ok = false;
  std::optional<QString> error;  // none on success
};

// The stored status, "open" when none is stored.
QString get_store_status();
// The activity-log user of the cloud manager's rows: the employee's full name, else the user
// name, else "موظف"; "نظام" without an employee.
QString activity_user_name(const std::optional<UserData>& user);

// Records the change in the activity log, then uploads the log.
void log_status_change(const RequestContext& context, const std::optional<UserData>& user,
                       const QString& status);
// POST "/update_status" with the status; only 200 is success. The outcome also goes to the sync
// log. Never throws.
StatusOutcome update_central(const RequestContext& context, const QString& status);
// The web-site notice, in direct mode with a web-site address only; logged, never reported.
void notify_wordpress(const RequestContext& context, const QString& status);
// The exit's "closed" update (5 s time-out): stores "closed" once any answer came. True then.
bool report_closed_at_exit(const RequestContext& context);

}  // namespace pos::cloud
