#pragma once
// Repairs of data that earlier versions wrote, each carried out once in the life of a database.
// init_db runs them on its own connection; they never commit, so its commit stores their work
// together with the done-flag, and a repair that fails leaves neither behind.

#include <QString>
#include <QVariant>
#include <vector>

namespace pos {
namespace db {
class Connection;
}

// One expenses row as the duplicate rule reads it; absent values are null QVariants.
struct ExpenseRecord {
  qint64 id = 0;
  QVariant title;
  QVariant amount;
  QVariant note;
  QVariant date;
};

// Ids of the copies that the old expense upload made: rows equal in title, amount and note that
// lie a whole number of two-hour steps after the row they copy. Rows whose date is not exactly
// "yyyy-MM-dd HH:mm:ss" are never copies and never serve as the original.
std::vector<qint64> _find_duplicate_expense_ids(const std::vector<ExpenseRecord>& rows);

// Deletes the duplicate expenses once (flag "duplicate_expenses_cleanup_done") and records what
// it removed in one activity-log row.
void _cleanup_duplicate_expenses_once(db::Connection& conn);

// Sets customer_debt_after of each customer's latest sale to the current debt, once (flag
// "customer_debt_after_backfill_done").
void _backfill_customer_debt_after_once(db::Connection& conn);

// Gives each activity-log row that has no identity at the service the one it would have had
// (this computer's device id and its local id), once (flag "activity_log_service_keys_done"):
// the rows kept from before the identity came, and those of a restored older backup. Rows pulled
// later without one (from a computer or phone that sends none) are not this computer's.
void _key_activity_log_once(db::Connection& conn);

}  // namespace pos
