#pragma once
// The sales log: saved sales newest first, narrowed by period, customer and product, read in
// batches so that the first screenful shows at once even over a million sales.

#include <QString>
#include <optional>
#include <vector>

#include "core/db.h"
#include "customers/logic/customer_list.h"

namespace pos::customers {

struct SalesLogFilter {
  QString customer = {};   // anywhere in the stored customer name
  QString product = {};    // anywhere in the stored line text
  QString from_date = {};  // "%Y-%m-%d"; a bound only when both dates are given
  QString to_date = {};
};

// Where the previous batch ended: the last row shown.
struct SalesLogCursor {
  QString date;
  qint64 id = 0;
};

// The filter's statement; newest first, equal times by falling id. With `after`, only the rows
// that follow that row; with `limit` > 0, at most that many.
Statement sales_log_query(const SalesLogFilter& filter,
                          const std::optional<SalesLogCursor>& after = std::nullopt, int limit = 0);

struct SalesLogRow {
  qint64 id = 0;
  QString date;
  QString customer_name;
  double total_amount = 0;  // NULL as 0
  double paid_amount = 0;
  double customer_debt_after = 0;
  QString device_type;
  QString created_by_name;
  // The device label, and the seller's name in parentheses on a second line when both are known.
  QString user_text;
};

// The device label of a stored device type: computer, phone, or "-".
QString device_label(const QString& device_type);
QString user_cell_text(const QString& device_type, const QString& created_by_name);

std::vector<SalesLogRow> load_sales_log_rows(db::Connection& conn, const SalesLogFilter& filter,
                                             const std::optional<SalesLogCursor>& after = {},
                                             int limit = 0);

// The text of one cell by column key ("user", "remaining", "paid", "total", "customer",
// "invoice_no", "datetime"; "" otherwise), made when the cell is drawn.
QString sales_log_cell(const SalesLogRow& row, const QString& key);
// The customer's debt after the sale is red only above 0.
bool remaining_is_red(const SalesLogRow& row);

// Every cell at once, in the order of the columns after "actions".
struct SalesLogCells {
  QString user;
  QString remaining;
  QString paid;
  QString total;
  QString customer;
  QString invoice_no;
  QString datetime;
  bool remaining_red = false;
};
SalesLogCells sales_log_cells(const SalesLogRow& row);

}  // namespace pos::customers
