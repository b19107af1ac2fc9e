#include "customers/logic/customer_list.h"

#include "core/customer_names.h"
#include "core/display_translation.h"
#include "core/format.h"
#include "core/text.h"
#include "core/translator.h"
#include "customers/logic/customer_labels.h"

namespace pos::customers {

BalanceFilter balance_filter_of(const QString& key) {
  if (key == QLatin1String("crm_balance_has_debt")) return BalanceFilter::has_debt;
  if (key == QLatin1String("crm_balance_zero")) return BalanceFilter::zero;
  return BalanceFilter::all;
}

std::vector<Choice> balance_filter_choices() {
  return translated_choices({QStringLiteral("crm_balance_all"),
                             QStringLiteral("crm_balance_has_debt"),
                             QStringLiteral("crm_balance_zero")});
}

Statement customers_query(const CustomerFilter& filter) {
  Statement st;
  st.sql = QStringLiteral(
      "SELECT "
      "c.id, c.name, c.phone, c.credit_limit, c.debt, c.allow_credit, c.notes, c.debt_status, "
      "c.price_type, "
      "(SELECT COUNT(*) FROM sales_transactions WHERE customer_name = c.name AND date BETWEEN ? "
      "AND ?) as inv_count, "
      "(SELECT SUM(total_amount) FROM sales_transactions WHERE customer_name = c.name AND date "
      "BETWEEN ? AND ?) as total_sales, "
      "(SELECT SUM(remaining_debt) FROM sales_transactions WHERE customer_name = c.name AND date "
      "BETWEEN ? AND ?) as period_debt "
      "FROM customers c "
      "WHERE (c.name LIKE ? OR c.phone LIKE ?)");
  const QString from = filter.from_date + QStringLiteral(" 00:00:00");
  const QString to = filter.to_date + QStringLiteral(" 23:59:59");
  for (int i = 0; i < 3; ++i) st.params << from << to;
  const QString pattern = QLatin1Char('%') + filter.search + QLatin1Char('%');
  st.params << pattern << pattern;
  // The only text ever appended: fixed fragments chosen by the filter.
  switch (filter.balance) {
    case BalanceFilter::has_debt:
      st.sql += QStringLiteral(" AND c.debt > 0");
      break;
    case BalanceFilter::zero:
      st.sql += QStringLiteral(" AND (c.debt = 0 OR c.debt IS NULL)");
      break;
    case BalanceFilter::all:
      break;
  }
  return st;
}

std::vector<CustomerListRow> load_customer_rows(db::Connection& conn,
                                                const CustomerFilter& filter) {
  const Statement st = customers_query(filter);
  std::vector<CustomerListRow> out;
  // Read straight from the statement: a list of every customer is long, and a row of
  // variants per customer would cost more than the reading itself.
  const auto text = [](const db::RowCursor& r, int i) {
    const std::string_view v = r.utf8(i);
    return utf8_text(v);
  };
  conn.each_row(st.sql, st.params, [&](const db::RowCursor& r) {
    CustomerListRow& c = out.emplace_back();
    c.id = r.integer(0);
    c.name = text(r, 1);
    c.phone = text(r, 2);
    c.credit_limit = r.real(3);
    c.debt = r.real(4);
    c.allow_credit = !r.is_null(5) && r.integer(5) == 1;
    c.notes = text(r, 6);
    c.debt_status = text(r, 7);
    c.price_type = text(r, 8);
    c.inv_count = r.integer(9);
    c.total_sales = r.real(10);
    c.period_debt = r.real(11);
    c.to_rename = reads_as_reserved_customer(c.name);
  });
  return out;
}

QString customer_cell(const CustomerListRow& row, const QString& key) {
  if (key == QLatin1String("name")) {
    return shown_customer_name(row.name, row.to_rename);
  }
  if (key == QLatin1String("debt")) return format_amount(row.debt);
  if (key == QLatin1String("invoices")) return QString::number(row.inv_count);
  if (key == QLatin1String("sales")) return format_amount(row.total_sales);
  if (key == QLatin1String("new_debt")) return format_amount(row.period_debt);
  if (key == QLatin1String("price_type")) return price_type_label(row.price_type);
  if (key == QLatin1String("status")) return debt_status_label(row.debt_status);
  if (key == QLatin1String("term")) {
    return _(row.allow_credit ? QStringLiteral("crm_yes") : QStringLiteral("crm_no"));
  }
  if (key == QLatin1String("limit")) return format_amount(row.credit_limit);
  if (key == QLatin1String("phone")) return row.phone.isEmpty() ? QStringLiteral("---") : row.phone;
  return {};
}

bool debt_is_red(const CustomerListRow& row) { return row.debt > 0; }

CustomerCells customer_cells(const CustomerListRow& row) {
  CustomerCells cells;
  for (const char* key : {"invoices", "sales", "new_debt", "price_type", "status", "term", "debt",
                          "limit", "phone", "name"}) {
    const QString k = QString::fromLatin1(key);
    cells.text.insert(k, customer_cell(row, k));
  }
  cells.debt_red = debt_is_red(row);
  return cells;
}

}  // namespace pos::customers
