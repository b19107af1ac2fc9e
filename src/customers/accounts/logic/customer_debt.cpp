#include "customers/accounts/logic/customer_debt.h"

namespace pos::customers {

namespace {

std::optional<double> debt_after(const std::vector<db::Row>& rows) {
  if (rows.size() != 1) return std::nullopt;
  return rows.front().real(0);
}

}  // namespace

std::optional<double> add_to_debt(db::Connection& conn, const QString& name, double amount) {
  return debt_after(conn.execute(
      QStringLiteral("UPDATE customers SET debt = debt + ? WHERE name = ? RETURNING debt"),
      {amount, name}));
}

std::optional<double> settle_debt(db::Connection& conn, const QString& name, double amount) {
  return debt_after(conn.execute(
      QStringLiteral("UPDATE customers SET debt = MAX(0, debt - ?) WHERE name = ? RETURNING debt"),
      {amount, name}));
}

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
  return conn.changes() != 0;
}

}  // namespace pos::customers
