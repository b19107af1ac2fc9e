#pragma once
// Expenses: what the shop pays out besides its purchases. Saving, listing a period with its
// exact total, and deleting; each write lands with its activity-log row or not at all.

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/db.h"

namespace pos::expenses {

using ConnectionFactory = std::function<db::Connection()>;

// The user name written to the log when the employee record has none.
inline constexpr const char* kDefaultUserName = "موظف";

// Inclusive calendar-day bounds, "YYYY-MM-DD"; none (or empty) sets no bound on that side.
struct DateRange {
  std::optional<QString> from;
  std::optional<QString> to;
  bool operator==(const DateRange&) const = default;
};

enum class QuickFilter { Today, Week, Month, All };

// Today: (today, today); Week: (Monday of this week, today); Month: (the 1st, today); All: none.
DateRange quick_filter_range(QuickFilter filter, const QDate& today);
// The text key of a chip ("crm_filter_today", ...): what it shows. A chip carries its filter;
// what it shows never decides.
const char* quick_filter_key(QuickFilter filter);

struct ExpenseQuery {
  QString sql;
  db::Params params;
};
ExpenseQuery expenses_query(const DateRange& range);

struct ExpenseRow {
  qint64 id = 0;
  QString title;
  double amount = 0;
  QString note;
  QString date;
};

struct ExpenseList {
  std::vector<ExpenseRow> rows;  // newest first
  double total = 0;              // the exact sum of the stored amounts
};
ExpenseList load_expenses(db::Connection& conn, const DateRange& range);

struct ExpenseInput {
  QString title;
  QString amount_text;
  QString note;
  QString user_name;  // empty: kDefaultUserName
};

enum class ExpenseRefusal {
  FillRequired,   // a blank title or amount
  InvalidAmount,  // not a plain decimal number, or not above zero
};

struct SavedExpense {
  qint64 id = 0;
  QString uuid;
  QString title;
  double amount = 0;
  QString note;
};

struct SaveExpenseResult {
  std::optional<ExpenseRefusal> refusal;
  std::optional<SavedExpense> expense;
};

// The amount a user typed: a plain decimal (Arabic-Indic digits accepted) above zero.
std::optional<double> parse_expense_amount(const QString& text);
// A random version-4 UUID, lower case, 36 characters.
QString new_uuid();

// Checks, then inserts the expense and its log row in one transaction. A refusal writes
// nothing; database failures throw db::DbError and leave nothing behind.
SaveExpenseResult save_expense(const ConnectionFactory& connect, const ExpenseInput& input);

// A listed row to delete, with the title and amount texts as the list shows them.
struct ExpenseToDelete {
  qint64 id = 0;
  QString title;
  QString amount_text;
};

// An expense that was already gone when it was to be deleted.
class ExpenseGone : public std::runtime_error {
 public:
  explicit ExpenseGone(qint64 id);
  qint64 id() const { return id_; }

 private:
  qint64 id_;
};

// Deletes every row with its log row, and a tombstone for one the cloud may hold, in one
// transaction: all of them or none. Throws ExpenseGone or db::DbError.
void delete_expenses(const ConnectionFactory& connect, const std::vector<ExpenseToDelete>& rows,
                     const QString& user_name);

// The log sentences, in the stored Arabic form; amounts as the interface shows them.
QString save_log_details(const QString& title, double amount);
QString delete_log_details(const QString& title, const QString& amount_text);

}  // namespace pos::expenses
