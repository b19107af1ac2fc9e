#pragma once
// Salaried staff: who is paid a monthly salary, what the shop owes each one (the stored
// balance: dues raise it, payments lower it) and what was paid this month. Every payment is
// also booked as an expense. Each write lands whole with its activity-log row, or not at all.

#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <vector>

#include "expenses/logic/expense_store.h"

namespace pos::expenses {

struct WageListFilter {
  DateRange created;  // by the day the employee was created
  QString search;     // a name part, trimmed; empty: every employee
};

struct WageQuery {
  QString sql;
  db::Params params;
};
WageQuery wage_employees_query(const WageListFilter& filter);

struct WageListRow {
  qint64 id = 0;
  QString name;
  QString phone;
  double salary = 0;
  double remaining = 0;  // salary less this month's payments
  double balance = 0;
  double percent = 0;  // this month's payments against the salary, unrounded
  bool full_paid = false;
};
std::vector<WageListRow> load_wage_employees(db::Connection& conn, const WageListFilter& filter);
// Every active employee's name, for the search choices.
QStringList active_wage_employee_names(db::Connection& conn);

// A share as the lists show it: no decimals, halves to even, then "%".
QString percent_text(double percent);

struct WageEmployeeInput {
  QString name;
  QString phone;
  QString email;
  QString salary_text;  // empty counts as 0
  QString notes;
  QString user_name;  // empty: kDefaultUserName
};

enum class WageRefusal {
  NameRequired,
  InvalidSalary,  // a salary that is not a plain decimal number
  InvalidAmount,  // a due or payment that is not a number above zero
};

// The monthly salary typed in a form: empty is 0; otherwise a plain decimal number.
std::optional<double> parse_salary(const QString& text);

struct AddWageEmployeeResult {
  std::optional<WageRefusal> refusal;
  qint64 id = 0;
};
AddWageEmployeeResult add_wage_employee(const ConnectionFactory& connect,
                                        const WageEmployeeInput& input);

struct WageEmployee {
  qint64 id = 0;
  QString name;
  QString phone;
  QString email;
  double monthly_salary = 0;
  double balance = 0;
  QString notes;
  bool active = true;
  QString remote_id;
};
std::optional<WageEmployee> load_wage_employee(db::Connection& conn, qint64 id);

// An employee that was no longer there when it was to be changed.
class WageEmployeeGone : public std::runtime_error {
 public:
  explicit WageEmployeeGone(qint64 id);
};

// Writes the five fields and marks the row for upload; a refusal writes nothing.
std::optional<WageRefusal> update_wage_employee(const ConnectionFactory& connect, qint64 id,
                                                const WageEmployeeInput& input);

struct WageHistoryRow {
  QString date;
  bool due = false;  // any stored type other than "due" reads as a payment
  double amount = 0;
  QString note;
};
// Every due and payment, newest first.
std::vector<WageHistoryRow> wage_history(db::Connection& conn, qint64 employee_id);

struct MonthlyPaidRow {
  QString month;  // "YYYY-MM"
  double percent = 0;
  bool full_paid = false;
};
// Each month with a transaction, newest first, its payments against the current salary.
std::vector<MonthlyPaidRow> monthly_percentages(db::Connection& conn, qint64 employee_id);

enum class WageTransactionType { Due, Payment };

struct WageTransactionInput {
  qint64 employee_id = 0;
  WageTransactionType type = WageTransactionType::Due;
  QString amount_text;
  QString note;
  QString employee_name;  // as the details window shows it now
  QString user_name;
};

struct WageTransactionResult {
  std::optional<WageRefusal> refusal;
  qint64 transaction_id = 0;
  QString expense_uuid;  // a payment's expense
};
// The transaction row, the balance change, the log row and, for a payment, its expense.
WageTransactionResult record_wage_transaction(const ConnectionFactory& connect,
                                              const WageTransactionInput& input);
QString wage_log_details(WageTransactionType type, double amount, const QString& employee_name);
// "Payment (Ali)" in the interface language.
QString wage_payment_expense_title(const QString& employee_name);

// Marks the employee inactive, with a tombstone when the cloud knows it. Returns its remote id
// (empty when it has none).
QString remove_wage_employee(const ConnectionFactory& connect, qint64 id);

}  // namespace pos::expenses
