/*
 * Reads the returned lines joined to their sales into ReturnRow values, then answers for the list
 * which columns stand where and what text each cell holds. The rows keep raw numbers and
 * optionals; turning them into text waits until returns_cell is asked. The column keys in kColumns
 * and the names compared in returns_cell have to agree, since an unmatched key gives a blank cell.
 */
#include "reports/logic/returns_report.h"

#include <array>
#include <cstring>

#include "catalog/logic/product_catalog.h"
#include "core/format.h"
#include "core/text.h"
#include "core/translator.h"
#include "reports/logic/grouped_reports.h"

namespace pos::reports {

namespace {

// In the right-to-left order: date at the left edge, the invoice number at the right.
constexpr std::array<ReturnColumn, 7> kColumns = {{
    {"date", "rpt_col_date", 130},
    {"reason", "rpt_col_reason", 130},
    {"total", "total", 100},
    {"qty", "quantity", 80},
    {"product", "product", 160},
    {"customer", "rpt_col_customer", 140},
    {"inv_id", "crm_sl_col_invoice_no", 100},
}};

}  // namespace

std::vector<ReturnRow> returns_rows(db::Connection& conn,
                                    const std::function<void(int, int)>& progress) {
  // Each name as the receipt printed it: the product's name in the interface language, or a
  // carton line's name with its unit in it.
  const catalog::ProductCatalog labels(conn);
  // Read before the rows, as it sizes the vector and serves as the total handed to progress.
  const int count = static_cast<int>(
      conn.scalar(QStringLiteral("SELECT COUNT(*) FROM sales_returns")).toLongLong());
  std::vector<ReturnRow> rows;
  rows.reserve(static_cast<size_t>(count));
  // Labels by stored name, so customer_label runs once per distinct customer text, however many
  // returns share it.
  QHash<QString, QString> customers;
  conn.each_row(QStringLiteral("SELECT sr.id, sr.sale_id, sr.product_name, sr.quantity, sr.total, "
                               "sr.reason, sr.date, st.customer_name FROM sales_returns sr "
                               "LEFT JOIN sales_transactions st ON st.id = sr.sale_id "
                               "ORDER BY sr.date DESC"),
                {}, [&](const db::RowCursor& cur) {
                  auto text = [&](int i) {
                    const std::string_view b = cur.utf8(i);
                    return utf8_text(b);
                  };
                  ReturnRow r;
                  r.id = cur.integer(0);
                  // Stays empty for NULL, so the cell can tell a missing sale from a number.
                  if (!cur.is_null(1)) r.sale_id = cur.integer(1);
                  r.product = labels.product_label(cur.utf8(2));
                  if (!cur.is_null(3)) r.quantity = cur.real(3);
                  r.total = cur.real(4, 0.0);
                  r.reason = text(5);
                  r.date = text(6);
                  const QString stored = text(7);
                  auto known = customers.constFind(stored);
                  if (known == customers.constEnd()) {
                    known = customers.insert(stored, customer_label(stored));
                  }
                  r.customer = *known;
                  rows.push_back(std::move(r));
                  // Called at full multiples only: 12000 rows report 5000 and 10000, with no
                  // closing call at the end.
                  if (progress && rows.size() % 5000 == 0)
                    progress(static_cast<int>(rows.size()), count);
                });
  return rows;
}

std::vector<ReturnColumn> returns_columns(bool is_ltr) {
  std::vector<ReturnColumn> columns(kColumns.begin(), kColumns.end());
  // The table is kept in right-to-left order, so left-to-right needs it mirrored: inv_id then
  // comes first and date last.
  if (is_ltr) std::reverse(columns.begin(), columns.end());
  return columns;
}

QString returns_cell(const ReturnRow& row, const char* key) {
  // Compares the characters; comparing the pointers could miss an equal key stored elsewhere.
  const std::string_view k(key);
  if (k == "date") return row.date;
  if (k == "reason") return row.reason;
  if (k == "total") return format_amount(row.total);
  if (k == "qty") return row.quantity ? number_text(*row.quantity) : QString();
  if (k == "product") return row.product;
  if (k == "customer") return row.customer;
  if (k == "inv_id") {
    // Without a sale id only "#" remains.
    return QLatin1Char('#') + (row.sale_id ? QString::number(*row.sale_id) : QString());
  }
  return QString();
}

}  // namespace pos::reports
