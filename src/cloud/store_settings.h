#pragma once
// What the cloud service keeps about the store outside the sync of records: the
// restricted-products switch, the whitelist of customer e-mails, the wipe of the store's data,
// the health check of a typed address, and the record of saved connection settings. Each call
// blocks on its request and runs on the thread that calls it; none throws or shows anything.

#include <QString>
#include <optional>
#include <vector>

#include "cloud/request_context.h"
#include "core/user.h"

namespace pos::cloud {

struct WhitelistEntry {
  QString id;  // the service's id, as text, passed back unchanged to delete it
  QString email;
};

struct ResetOutcome {
  bool ok = false;
  QString message;  // the translated success text, the answer's body or the error's text
};

struct HealthCheck {
  enum class Kind { Connected, OtherStatus, Failed };
  Kind kind = Kind::Failed;
  int status = 0;  // the answer's status for OtherStatus
  QString error;   // the error's text for Failed
};

// True only for a 200 whose "enabled" is the JSON value true; false for any other value; none
// when there is no 200 JSON object (another status, no answer, an error).
std::optional<bool> get_restricted_products_enabled(const RequestContext& context);
// POST {"enabled": flag}; true only for a 200.
bool set_restricted_products_enabled(const RequestContext& context, bool enabled);
// The "emails" of a 200 answer; empty for anything else.
std::vector<WhitelistEntry> get_whitelist_emails(const RequestContext& context);
// POST {"email": address} with the address unchanged; true for 200 or 201.
bool add_whitelist_email(const RequestContext& context, const QString& email);
// DELETE the entry (its id one path segment); true only for a 200.
bool delete_whitelist_email(const RequestContext& context, const QString& entry_id);
// Wipes the store's data on the service; on success records it in the activity log and uploads
// that before returning. Without a store id nothing is sent.
ResetOutcome reset_server_data(const RequestContext& context, const std::optional<UserData>& user);
// GET typed address + "/health" with no credentials; the start and a success go to the sync log.
HealthCheck check_server_health(const RequestContext& context, const QString& address);
// Records saved connection settings in the activity log and uploads it; errors are dropped.
void log_and_sync(const RequestContext& context, const std::optional<UserData>& user);

}  // namespace pos::cloud
