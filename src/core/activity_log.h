#pragma once

#include <QString>

namespace pos {
namespace db {
class Connection;
}

// Writes one activity-log row. With `conn` the row joins the caller's transaction (no commit) and
// a failure throws, so the caller's whole write fails with it. Without, it commits its own row,
// never throws, and a failure goes to "activity_log_failed.txt".
void log_activity(const QString& user_name, const QString& action_type, const QString& entity_type,
                  const QString& entity_name, const QString& details,
                  db::Connection* conn = nullptr);

}  // namespace pos
