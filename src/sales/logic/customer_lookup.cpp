/*
 * Reads customers for the sale's entry and debt rows, and works out by plain arithmetic, without
 * the database, what a sale does to a debt.
 */
#include "sales/logic/customer_lookup.h"

#include <algorithm>

namespace pos::sales {

std::vector<CustomerSuggestion> search_customers(db::Connection& conn, const QString& text) {
  const QString query = text.trimmed();
  if (query.isEmpty()) return {};
  const QString pattern = QStringLiteral("%") + query + QStringLiteral("%");
  const auto rows = conn.execute(
      QStringLiteral("SELECT name, debt, price_type FROM customers WHERE name LIKE ? OR phone "
                     "LIKE ? LIMIT %1")
          .arg(kCustomerSuggestionLimit),
      {pattern, pattern});
  std::vector<CustomerSuggestion> out;
  out.reserve(rows.size());
  for (const auto& row : rows) {
    CustomerSuggestion s;
    s.name = row.text(0);
    // A NULL debt stays none, so the caller can tell it from a stored 0.
    if (!row.is_null(1)) s.debt = row.real(1);
    s.price_type = row.text(2);
    out.push_back(std::move(s));
  }
  return out;
}

CustomerAccount read_customer_account(db::Connection& conn, const QString& name) {
  const auto row = conn.fetch_one(
      QStringLiteral("SELECT debt, allow_credit, credit_limit FROM customers WHERE name = ?"),
      {name});
  if (!row) return {};
  return {row->real(0, 0.0), row->integer(1, 0) != 0, row->real(2, 0.0)};
}

// With an earlier debt of 50, a total of 100 and 200 paid, the shop keeps min(200, 150) = 150;
// unpaid is 0, overpaid 50 and the debt ends at 0. A negative earlier debt does not lower the cap
// below the total.
SaleDebt sale_debt(double previous_debt, double total, double paid) {
  SaleDebt d;
  d.paid = std::min(paid, total + std::max(0.0, previous_debt));
  d.unpaid = std::max(0.0, total - d.paid);
  d.overpaid = std::max(0.0, d.paid - total);
  d.debt_after = previous_debt + d.unpaid - d.overpaid;
  return d;
}

}  // namespace pos::sales
