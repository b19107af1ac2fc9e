#pragma once
// The activity log as the viewer lists it: one statement from the search text, the action word
// and the date mode, at most the 1,000 newest rows, every column shown in the interface language.

#include <QString>
#include <functional>
#include <vector>

#include "core/db.h"

namespace pos::reminders {

// The menu's "no restriction" word.
inline constexpr const char* kAllActions = "الكل";

enum class LogDateMode { All, Today, Yesterday, Week, Month, Custom };

struct LogQuery {
  QString sql;
  db::Params params;
};

// `action` is the stored Arabic word (kAllActions: any); the custom range applies only when both
// texts are non-empty.
LogQuery build_log_query(const QString& search, const QString& action, LogDateMode mode,
                         const QString& start, const QString& end);

struct LogDisplayRow {
  QString id;
  QString timestamp;
  QString user_name;
  QString action_type;
  QString entity_type;
  QString entity_name;
  QString details;
};

// Runs the query and translates each row; a product's other-language names are looked up once
// per distinct name. Stops early (with what it has) when `cancelled` turns true.
std::vector<LogDisplayRow> log_rows(db::Connection& conn, const LogQuery& query,
                                    const std::function<bool()>& cancelled = {});

}  // namespace pos::reminders
