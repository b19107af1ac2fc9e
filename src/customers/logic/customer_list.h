#pragma once
// The customers list: every customer with the number of invoices, the sales and the debt added
// in a period, searched by name or phone and filtered by balance; and the texts of its cells.

#include <QHash>
#include <QString>
#include <vector>

#include "core/choice.h"
#include "core/db.h"

namespace pos::customers {

// A statement and its parameters, bound in order.
struct Statement {
  QString sql;
  db::Params params;
};

enum class BalanceFilter { all, has_debt, zero };

// The balance filter of a choice's key; any other text is "all".
BalanceFilter balance_filter_of(const QString& key);
// The three choices, in the order of the filter: all, has debt, zero balance.
std::vector<Choice> balance_filter_choices();

struct CustomerFilter {
  QString search = {};     // matched anywhere in the name or the phone
  QString from_date = {};  // "%Y-%m-%d" as in the entries, not validated
  QString to_date = {};
  BalanceFilter balance = BalanceFilter::all;
};

// Both end days count whole: the bounds are from + " 00:00:00" and to + " 23:59:59".
Statement customers_query(const CustomerFilter& filter);

struct CustomerListRow {
  qint64 id = 0;
  QString name;
  QString phone;
  double credit_limit = 0;  // NULL as 0
  double debt = 0;
  bool allow_credit = false;  // stored 1
  QString notes;
  QString debt_status;
  QString price_type;
  qint64 inv_count = 0;
  double total_sales = 0;
  double period_debt = 0;
  // Under a name a built-in customer shows (reads_as_reserved_customer): her name cell says she
  // is to be renamed.
  bool to_rename = false;
};

// Runs the statement; rows in the order SQLite returns them (ascending id).
std::vector<CustomerListRow> load_customer_rows(db::Connection& conn, const CustomerFilter& filter);

// The text of one cell by column key ("" for "actions" and unknown keys). Made when the cell is
// drawn, so a list of any length costs only its visible rows.
QString customer_cell(const CustomerListRow& row, const QString& key);
// The debt is shown in red only above 0.
bool debt_is_red(const CustomerListRow& row);

// Every cell at once, by column key.
struct CustomerCells {
  QHash<QString, QString> text;
  bool debt_red = false;
};
CustomerCells customer_cells(const CustomerListRow& row);

}  // namespace pos::customers
