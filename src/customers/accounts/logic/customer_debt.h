#pragma once
// Every move of a customer's stored debt: a sale's unpaid part, what paying beyond a sale takes
// off, a corrected or deleted sale, a payment and the figure rebuilt. Each runs inside the
// caller's write transaction, opened before the debt was read, so nothing lands in between.
// Below the sales logic, so a sale and the customers page move the debt through one place.

#include <QString>
#include <optional>

#include "core/db.h"

namespace pos::customers {

// The stored debt of the customer of exactly that name, none when no row has that name.
std::optional<double> debt_of(db::Connection& conn, const QString& name);
// Adds `amount` (below 0: takes it off) to the debt of the customer of exactly that name; the
// debt after, none when no row has that name. A NULL debt stays NULL.
std::optional<double> add_to_debt(db::Connection& conn, const QString& name, double amount);
// Takes `amount` off that customer's debt, never below 0; the debt after, none without a row.
std::optional<double> settle_debt(db::Connection& conn, const QString& name, double amount);
// A payment of the customer with that id: the debt (NULL counting 0) less `amount`, stamped;
// the row keeps its sync mark. False when no row has that id.
bool pay_debt(db::Connection& conn, qint64 id, double amount, const QString& stamp);
// The rebuilt figure; the row keeps its sync mark and stamp. False when no row has that id.
bool set_debt(db::Connection& conn, qint64 id, double debt);
// What a sale adds to its customer's account: its remaining debt, less what was paid beyond its
// total, which took that much off her debt at the till; a sale of no total is a payment.
double sale_adds_to_account(double total, double paid, double remaining);
// Her account as her records here add it up, where her statement ends: her opening debt, what
// each sale under her name adds, less her payments counted. None when no row has that id.
std::optional<double> account_balance(db::Connection& conn, qint64 id);
// The condition, on a customer_payments row, of a payment counted in a debt: every one but those
// the cloud service refused for good, which stay here as records and count for nothing.
inline constexpr const char* kCountedPayment = "service_refusal IS NULL";
// The cloud service refused payment `payment_id` for good (`refusal`, its answer): it is counted
// no more, and her debt, when her row is here, owes its amount again. False when no such payment
// is counted. Inside the caller's write transaction.
bool uncount_payment(db::Connection& conn, qint64 payment_id, const QString& refusal);
// What the service refused of the payments of that customer.
double refused_payments(db::Connection& conn, qint64 id);
// Row `from` folded into row `into`: the cloud service took both as one customer. The payments
// of `from` go to `into`, its debt and opening debt are added to those of `into`, and the row
// goes, with no tombstone, since nothing was deleted at the service. Its sales carry its name:
// the caller moves them with the name. False when either row is gone.
bool merge_customer_into(db::Connection& conn, qint64 from, qint64 into);

}  // namespace pos::customers
