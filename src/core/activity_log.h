#pragma once

#include <QString>

namespace pos {
namespace db { class Connection; }

// Writes one activity-log row. With `conn` the row joins the caller's transaction (no commit);
// without, it commits its own. Never throws; a failure goes to "activity_log_failed.txt".
void log_activity(const QString& user_name, const QString& action_type, const QString& entity_type,
                  const QString& entity_name, const QString& details, db::Connection* conn = nullptr);

}  // namespace pos
