/*
 * Moves the debt stored in a customer's row, and works the same account out again from the opening
 * debt, the sales and the payments. Sales are matched to a customer by name and payments by row
 * id, so a change of either key affects a different part of the sum. Nothing here opens a
 * transaction: several functions write, then read back or write again, and rely on the caller's to
 * hold the steps together. The condition kCountedPayment decides which payments count, for the
 * balance, the refusal and the refused sum alike.
 */
#include "customers/accounts/logic/customer_debt.h"

#include <algorithm>

namespace pos::customers {

namespace {

// The debt the update left, read back in the same transaction rather than returned: SQLite
// keeps a returned row in a table of its own, and a sale asks this every time.
std::optional<double> debt_after(db::Connection& conn, const QString& update, double amount,
                                 const QString& name) {
  conn.execute(update, {amount, name});
  // Several rows sharing the name also give none, although the update has by then changed them
  // all.
  if (conn.changes() != 1) return std::nullopt;
  return debt_of(conn, name);
}

}  // namespace

std::optional<double> debt_of(db::Connection& conn, const QString& name) {
  const auto row =
      conn.fetch_one(QStringLiteral("SELECT debt FROM customers WHERE name = ?"), {name});
  if (!row) return std::nullopt;
  return row->real(0);
}

std::optional<double> add_to_debt(db::Connection& conn, const QString& name, double amount) {
  return debt_after(conn, QStringLiteral("UPDATE customers SET debt = debt + ? WHERE name = ?"),
                    amount, name);
}

// MAX with two arguments is SQLite's scalar function: a debt of 30 settled with 50 ends at 0,
// where add_to_debt with -50 would leave -20. A NULL debt stays NULL here too.
std::optional<double> settle_debt(db::Connection& conn, const QString& name, double amount) {
  return debt_after(conn,
                    QStringLiteral("UPDATE customers SET debt = MAX(0, debt - ?) WHERE name = ?"),
                    amount, name);
}

// There is no floor at 0: a debt of 30 paid with 50 becomes -20, a credit.
bool pay_debt(db::Connection& conn, qint64 id, double amount, const QString& stamp) {
  // The payment travels on its own and the service takes no debt from an upload: the row's
  // details are not pending because of it, so this computer sends no stale copy of them.
  conn.execute(QStringLiteral("UPDATE customers SET debt=COALESCE(debt, 0)-?, last_updated=? "
                              "WHERE id=?"),
               {amount, stamp, id});
  return conn.changes() != 0;
}

bool set_debt(db::Connection& conn, qint64 id, double debt) {
  conn.execute(QStringLiteral("UPDATE customers SET debt=? WHERE id=?"), {debt, id});
  // SQLite counts a matched row as changed even when the new figure equals the old, so false means
  // the id was not found.
  return conn.changes() != 0;
}

double sale_adds_to_account(double total, double paid, double remaining) {
  if (total == 0) return -paid;
  // Total 100, paid 60, remaining 40 adds 40; total 100, paid 130, remaining 0 adds -30.
  return remaining - std::max(0.0, paid - total);
}

std::optional<double> account_balance(db::Connection& conn, qint64 id) {
  const auto customer = conn.fetch_one(
      QStringLiteral("SELECT name, COALESCE(opening_debt, 0) FROM customers WHERE id = ?"), {id});
  if (!customer) return std::nullopt;
  double balance = customer->real(1);
  for (const db::Row& s :
       conn.execute(QStringLiteral("SELECT total_amount, paid_amount, remaining_debt FROM "
                                   "sales_transactions WHERE customer_name = ?"),
                    {customer->text(0)}))
    balance += sale_adds_to_account(s.real(0), s.real(1), s.real(2));
  // SUM over no rows is NULL, hence the COALESCE. With an opening debt of 50, one sale adding 40
  // and payments of 30, the balance is 60.
  balance -= conn.scalar(QStringLiteral("SELECT COALESCE(SUM(amount), 0) FROM customer_payments "
                                        "WHERE customer_id = ? AND %1")
                             .arg(QLatin1String(kCountedPayment)),
                         {id})
                 .toDouble();
  return balance;
}

bool uncount_payment(db::Connection& conn, qint64 payment_id, const QString& refusal) {
  // Asking for a payment still counted makes a repeated refusal harmless: the second call finds no
  // row and the debt is not raised twice.
  const auto paid = conn.fetch_one(
      QStringLiteral("SELECT customer_id, amount FROM customer_payments WHERE id = ? AND %1")
          .arg(QLatin1String(kCountedPayment)),
      {payment_id});
  if (!paid) return false;
  conn.execute(QStringLiteral("UPDATE customer_payments SET service_refusal = ? WHERE id = ?"),
               {refusal, payment_id});
  conn.execute(QStringLiteral("UPDATE customers SET debt = COALESCE(debt, 0) + ? WHERE id = ?"),
               {paid->real(1), paid->integer(0)});
  return true;
}

double refused_payments(db::Connection& conn, qint64 id) {
  return conn
      .scalar(QStringLiteral("SELECT COALESCE(SUM(amount), 0) FROM customer_payments WHERE "
                             "customer_id = ? AND NOT (%1)")
                  .arg(QLatin1String(kCountedPayment)),
              {id})
      .toDouble();
}

bool merge_customer_into(db::Connection& conn, qint64 from, qint64 into) {
  const QString read =
      QStringLiteral("SELECT debt, COALESCE(opening_debt, 0) FROM customers WHERE id = ?");
  // Both rows are read before any write, because the figures of `from` are gone after the delete.
  // Debts of 30 and 45 end as 75 on `into`.
  const auto gone = conn.fetch_one(read, {from});
  const auto kept = conn.fetch_one(read, {into});
  if (!gone || !kept || from == into) return false;
  conn.execute(QStringLiteral("UPDATE customer_payments SET customer_id = ? WHERE customer_id = ?"),
               {into, from});
  conn.execute(QStringLiteral("DELETE FROM customers WHERE id = ?"), {from});
  if (conn.changes() == 0) return false;
  if (gone->real(1) != 0)
    conn.execute(QStringLiteral("UPDATE customers SET opening_debt = ? WHERE id = ?"),
                 {kept->real(1) + gone->real(1), into});
  return set_debt(conn, into, kept->real(0) + gone->real(0));
}

}  // namespace pos::customers
