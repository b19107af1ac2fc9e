#pragma once
// What the sales screen asks of the customers table: suggestions for the customer entry and
// the account behind the debt rows; and the debt a sale would leave.

#include <QString>
#include <optional>
#include <vector>

#include "core/customer_names.h"
#include "core/db.h"

namespace pos::sales {

using ::pos::kCashCustomer;

struct CustomerSuggestion {
  QString name;
  std::optional<double> debt;  // none when NULL
  QString price_type;
};

inline constexpr int kCustomerSuggestionLimit = 5;

// Up to five customers whose stored name or phone contains the trimmed text (LIKE: "%" and
// "_" typed act as wildcards), in the order the table returns them; none for a blank text.
// Database errors reach the caller.
std::vector<CustomerSuggestion> search_customers(db::Connection& conn, const QString& text);

struct CustomerAccount {
  double debt = 0;
  bool allow_credit = false;
  double credit_limit = 0;
};

// The account of the customer with this stored name; a name without a row has no debt, no
// credit and no limit.
CustomerAccount read_customer_account(db::Connection& conn, const QString& name);

// What a sale on credit does to the customer's debt. The shop keeps at most the total and the
// earlier debt of what is paid, the rest being change, so paying beyond the total lowers the debt
// to no less than 0. save_sale stores it; the debt rows show it before the sale is saved.
struct SaleDebt {
  double paid = 0;        // what the shop keeps of the amount paid
  double unpaid = 0;      // what the sale leaves owing
  double overpaid = 0;    // what is paid beyond the total, taken off the earlier debt
  double debt_after = 0;  // earlier debt + unpaid - overpaid
};

SaleDebt sale_debt(double previous_debt, double total, double paid);

}  // namespace pos::sales
