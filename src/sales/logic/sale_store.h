#pragma once
// Saving a sale: the checks against the customer's account, then one transaction that lowers
// the stock, inserts the sale row, moves the debt and writes the activity log. No widgets; the
// sales page gathers the request from its fields and shows the outcome.

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "core/db.h"
#include "printing/logic/invoice_document.h"
#include "sales/logic/cart.h"

namespace pos::sales {

using ConnectionFactory = std::function<db::Connection()>;

// The name recorded when the employee record has none.
inline constexpr const char* kDefaultEmployeeName = "موظف";

struct SaleRequest {
  QList<CartLine> lines;
  QString customer;             // stored name
  QString payment_label;        // stored as given
  bool credit_payment = false;  // the chosen method is credit
  QString paid_text;
  QString due_date_text;
  QString employee_name;  // empty: kDefaultEmployeeName
  std::optional<qint64> employee_id;
  // The cashier agreed to go beyond the credit limit (asked after a CreditLimitQuestion).
  bool credit_limit_confirmed = false;
};

enum class SaleRefusal {
  EmptyCart,
  CreditNotAllowed,     // the credit label for a customer who may not buy on credit
  CreditLimitQuestion,  // needs the cashier's yes; see SaveSaleResult's two amounts
  InvalidDueDate,
  InvalidPaidAmount,  // a paid text that is no number, or a negative amount
  AmountOutOfRange,   // the total or the debt after the sale beyond kMaxAmount
};

struct SavedSale {
  qint64 id = 0;
  double total = 0;
  double paid = 0;  // what the shop keeps; the rest of the typed amount is change
  double unpaid = 0;
  double previous_debt = 0;
  bool allow_credit = false;
  double debt_after = 0;  // 0.0 for a customer without credit
  QString date;
  QString due_date;  // empty: stored as NULL
};

struct SaveSaleResult {
  std::optional<SaleRefusal> refusal;
  double limit_debt = 0;  // previous debt + unpaid, for the credit-limit question
  double credit_limit = 0;
  std::optional<SavedSale> sale;
};

// Checks, then writes and commits everything on one connection from `connect`. A refusal writes
// nothing. Database failures throw db::DbError and leave nothing behind.
SaveSaleResult save_sale(const ConnectionFactory& connect, const SaleRequest& request);

// The success message: total, paid, the debt added and the customer's debt after.
QString sale_message(const SavedSale& sale);
// The saved sale as its receipt, preview and other documents read it.
printing::InvoiceSale invoice_sale(const SaleRequest& request, const SavedSale& sale);

// Sales name their customer: a customer renamed here takes its sales along, inside the caller's
// transaction. They stay synced: the customer's upload renames its sales and payments at the
// service, and a copy sent from here of a sale another computer made would be a second sale.
void rename_sales_customer(db::Connection& conn, const QString& old_name, const QString& name);

// The same for a rename taken from the service. This computer's own sales that went up under
// the old name go up again, with the identity they have, once the sales pull has found the
// service still holding them under another name: one that reached the service after the rename
// did stands there under a name no customer holds, and the service moves a sale sent again, its
// debt with it, to the customer it now names. One the service no longer holds is removed by that
// pull and never sent. Sales made elsewhere stay synced.
void take_service_rename_of_sales(db::Connection& conn, const QString& old_name,
                                  const QString& name);

}  // namespace pos::sales
