#pragma once
// The suppliers screen's writes: a debt payment and the edit of a supplier, each one write
// transaction with its activity-log row, and the total the shop owes. No widgets.

#include <QString>
#include <QVariant>
#include <optional>

#include "core/db.h"
#include "core/user.h"

namespace pos::suppliers {

// The sum of every supplier's debt; 0 when there is none or on any failure.
double total_suppliers_debt(db::Connection& conn);
double total_suppliers_debt();

// The author written on ledger rows and in the activity log: full name, else "موظف".
QString author_name(const std::optional<UserData>& user);

struct PaymentRequest {
  QString supplier_name;  // trimmed
  QString amount_text;
  QString note;  // stored as typed
  std::optional<UserData> user;
};

enum class PaymentRefusal {
  NotANumber,        // empty, a comma, letters, infinity
  NotPositive,       // 0 or less
  UnknownSupplier,   // no row of that name
  AmountOutOfRange,  // the amount or the debt after it beyond kMaxAmount
};

struct SavedPayment {
  qint64 ledger_id = 0;
  double amount = 0;
  double new_debt = 0;
  QString date;
};

struct PaymentResult {
  std::optional<PaymentRefusal> refusal;
  std::optional<SavedPayment> saved;
};

// Lowers the debt by the amount, adds the "سداد دين" ledger row with the new balance and logs
// it, in one write transaction; commits. The supplier row keeps its sync mark: the ledger row
// carries the payment. A refusal writes nothing; database failures throw.
PaymentResult record_supplier_payment(db::Connection& conn, const PaymentRequest& request);

struct SupplierRecord {
  QString name;
  QString phone;
  double debt = 0;
};
// The supplier of exactly that name; none when there is no such row.
std::optional<SupplierRecord> find_supplier(db::Connection& conn, const QString& name);

struct SupplierEdit {
  QString old_name;
  QString shown_debt_text;  // what the dialog showed in the debt field
  QString name;             // as typed
  QString phone;
  QString debt_text;
  std::optional<UserData> user;
};

enum class EditRefusal {
  EmptyName,
  DebtNotANumber,
  NameTaken,     // another supplier has the new name
  SupplierGone,  // no row has the old name any more
};

struct EditResult {
  std::optional<EditRefusal> refusal;
  QString new_name;  // trimmed
  bool debt_written = false;
};

// The new debt when the dialog's debt text was changed; none when it was left as shown.
// Throws nothing; `ok` false for a changed text that is not a number.
struct DebtChange {
  bool ok = true;
  std::optional<double> debt;
};
DebtChange debt_change(const SupplierEdit& edit);

// Writes name and phone (and the debt only when its text was changed) over the row found by
// the old name; a new name is carried to the ledger and the receipts, which are marked unsynced.
// One write transaction with its log row; commits. Database failures throw.
EditResult update_supplier(db::Connection& conn, const SupplierEdit& edit);

// The supplier a purchase is booked on: the one chosen by id, else the one of exactly that name.
struct PurchaseSupplier {
  qint64 id = 0;
  QString name;
  double debt = 0;
};
std::optional<PurchaseSupplier> purchase_supplier(db::Connection& conn, std::optional<qint64> id,
                                                  const QString& name);

// A purchase on the ledger, inside the caller's write transaction, opened before the
// supplier's debt was read: the supplier's debt set to `balance_after` when it has a row (its
// sync mark kept, as for a payment), and the purchase row pointing at its receipt.
struct LedgerPurchase {
  std::optional<qint64> supplier_id;  // none: no supplier row takes the debt
  QString supplier_name;
  double amount = 0;
  double balance_after = 0;
  QString note;
  QString date;
  QString items_json;
  QVariant employee_id;  // NULL without a logged-in employee
  QString created_by_name;
  qint64 receipt_id = 0;
};
// The ledger row's id. Throws db::DbError when the supplier row is gone.
qint64 record_purchase(db::Connection& conn, const LedgerPurchase& purchase);

// Rewrites `balance_after` of every ledger row, walking each supplier's rows newest first from
// the supplier's current debt: a purchase steps back by its unpaid part, a payment by adding
// its amount. Debts stay. One write transaction; commits. Returns the rows rewritten.
int recalculate_all_balances(db::Connection& conn);

}  // namespace pos::suppliers
