#pragma once
// Writing customer accounts: adding, editing and deleting a customer, recording a payment and
// rebuilding the stored debt. Each write is one transaction with its activity-log row, and
// gives its outcome or a typed refusal; a refusal writes nothing. Database failures throw
// db::DbError and leave nothing behind.

#include <QString>
#include <optional>

#include "core/db.h"

namespace pos::customers {

// The name written into the log when the employee record has none.
inline constexpr const char* kDefaultEmployeeName = "موظف";

// What a customer's forms show and store as they are.
struct CustomerFields {
  QString name;
  QString phone;
  QString email;
  QString notes;
  QString commercial_register_no;
  QString tax_id_no;
  QString statistical_id_no;
  QString address;
  bool allow_credit = true;
  QString debt_status = QStringLiteral("دين حي");
  QString price_type = QStringLiteral("تجزئة");
};

// What the add and edit forms hand over: texts as typed, the stored words of the pickers.
struct CustomerForm : CustomerFields {
  QString opening_debt_text;  // add only; empty counts as 0
  QString credit_limit_text;  // empty: 1000 when adding, 0 when editing
};

enum class CustomerRefusal {
  NameRequired,        // nothing left of the name after trimming
  InvalidOpeningDebt,  // not a number ("1,000", letters, "inf")
  InvalidCreditLimit,
  SeededRename,  // a built-in customer, or the walk-in name's, whose sales a rename would take
  SeededDelete,
  ReservedName,  // a new name a built-in or walk-in customer holds or shows in some language
  NotFound,      // the row is gone (deleted meanwhile)
  DebtNeedsConfirmation,  // delete of a customer who still owes; see `debt`
  BlankAmount,            // a payment of nothing, 0 or less
  InvalidAmount,          // a payment that is not a number
  AmountOutOfRange,       // a payment, or the debt after it, beyond kMaxAmount
};

struct CustomerOutcome {
  std::optional<CustomerRefusal> refusal;
  qint64 id = 0;
  QString name;     // as stored
  double debt = 0;  // the debt after the write (before it, for a delete)
  double old_debt = 0;
  bool ok() const { return !refusal; }
};

// A stored customer as its forms and details open it; texts of NULL columns are empty,
// allow_credit NULL counts as ticked, the pickers' words are as stored.
struct CustomerRecord : CustomerFields {
  qint64 id = 0;
  double debt = 0;
  double opening_debt = 0;
  double credit_limit = 0;  // NULL as 0
  QString remote_id;
};
std::optional<CustomerRecord> load_customer(db::Connection& conn, qint64 id);

// An amount typed into these forms; nullopt when it is not a finite number.
std::optional<double> read_amount(const QString& text);

// No customer is made under, renamed to or renamed away from a reserved name
// (names_a_reserved_customer, is_reserved_customer_name; core/customer_names.h).
CustomerOutcome add_customer(db::Connection& conn, const CustomerForm& form,
                             const QString& employee_name);
// A rename carries into the names on the customer's sales in the same transaction.
CustomerOutcome update_customer(db::Connection& conn, qint64 id, const CustomerForm& form,
                                const QString& employee_name);
// Leaves a tombstone (by remote id, else by name) with the debt shown here, at which alone the
// service deletes her. A debt above 0 is refused unless the user confirmed a second question
// naming it.
CustomerOutcome delete_customer(db::Connection& conn, qint64 id, const QString& employee_name,
                                bool debt_confirmed = false);
// Inserts the payment, lowers the debt (no floor) and logs; `debt` of the outcome is the new
// debt, `old_debt` the one before.
CustomerOutcome record_customer_payment(db::Connection& conn, qint64 id, const QString& amount_text,
                                        const QString& note, const QString& employee_name);
// max(0, opening debt + unpaid parts of the customer's sales - payments); only `debt` changes.
CustomerOutcome recalculate_customer_debt(db::Connection& conn, qint64 id,
                                          const QString& employee_name);

}  // namespace pos::customers
