/*
 * Collects what needs attention on a given day (debts due, products at or past their expiry date,
 * low stock) and writes each as a line with an icon, a text and a colour.
 * `build_notification_lines` opens one connection, runs the three queries over it in a fixed order
 * and translates the names. `card_grid` is separate arithmetic that fits a number of lines into a
 * given width.
 */
#include "reminders/logic/reminders.h"

#include <algorithm>

#include "core/display_translation.h"
#include "core/format.h"
#include "core/product_names.h"
#include "core/translator.h"
#include "ui/logic/bidi_text.h"

namespace pos::reminders {

// Dates are compared as text, which works while both sides are yyyy-MM-dd; the day itself is
// included. The left join keeps a sale whose customer has no row in `customers`, while a customer
// whose total debt is zero or less is dropped even if the sale still has a remainder.
std::vector<DueDebtRow> get_due_debts(db::Connection& conn, const QString& today) {
  std::vector<DueDebtRow> rows;
  for (const db::Row& r : conn.execute(
           QStringLiteral("SELECT st.customer_name, st.remaining_debt, st.due_date "
                          "FROM sales_transactions st "
                          "LEFT JOIN customers c ON c.name = st.customer_name "
                          "WHERE st.due_date IS NOT NULL AND st.due_date != '' AND st.due_date "
                          "<= ? AND st.remaining_debt > 0 "
                          "AND (c.debt IS NULL OR c.debt > 0) "
                          "ORDER BY st.due_date ASC"),
           {today}))
    rows.push_back({r.text(0), r[1], r.text(2)});
  return rows;
}

namespace {

std::optional<QString> optional_text(const db::Row& row, int i) {
  if (row.is_null(i)) return std::nullopt;
  return row.text(i);
}

}  // namespace

std::vector<ExpiringRow> get_expiring_products(db::Connection& conn, const QString& today) {
  std::vector<ExpiringRow> rows;
  for (const db::Row& r : conn.execute(
           QStringLiteral("SELECT name, expiry_date, name_en, name_fr FROM products "
                          "WHERE expiry_date IS NOT NULL AND expiry_date != '' AND expiry_date "
                          "<= ? ORDER BY expiry_date ASC"),
           {today}))
    rows.push_back({r.text(0), r.text(1), optional_text(r, 2), optional_text(r, 3)});
  return rows;
}

// A product at its minimum counts as low: a stock of 5 with a minimum of 5 is listed. A missing or
// zero minimum turns the reminder off for that product.
std::vector<LowStockRow> get_low_stock_products(db::Connection& conn) {
  std::vector<LowStockRow> rows;
  for (const db::Row& r : conn.execute(
           QStringLiteral("SELECT name, stock, min_stock, name_en, name_fr FROM products "
                          "WHERE min_stock IS NOT NULL AND min_stock > 0 AND stock <= min_stock "
                          "ORDER BY stock ASC")))
    rows.push_back({r.text(0), r[1], r[2], optional_text(r, 3), optional_text(r, 4)});
  return rows;
}

std::vector<NotificationLine> build_notification_lines(const ConnectionFactory& connect,
                                                       const QDate& today) {
  // Formatted once, so debts and expiry dates are measured against the same day.
  const QString day = today.toString(QStringLiteral("yyyy-MM-dd"));
  std::vector<NotificationLine> lines;
  auto conn = connect();
  for (const DueDebtRow& r : get_due_debts(conn, day))
    lines.push_back({QStringLiteral("💰"),
                     mixed_text(QStringLiteral("debt_notification_line"),
                                {shown_customer_name(r.customer_name),
                                 format_currency(r.remaining_debt), r.due_date}),
                     QStringLiteral("#f1c40f")});
  for (const ExpiringRow& r : get_expiring_products(conn, day))
    lines.push_back(
        {QStringLiteral("⏳"),
         mixed_text(QStringLiteral("expiry_notification_line"),
                    {get_localized_product_name(r.name, r.name_en, r.name_fr), r.expiry_date}),
         QStringLiteral("#e67e22")});
  for (const LowStockRow& r : get_low_stock_products(conn))
    lines.push_back({QStringLiteral("📦"),
                     mixed_text(QStringLiteral("low_stock_notification_line"),
                                {get_localized_product_name(r.name, r.name_en, r.name_fr),
                                 format_quantity(r.stock), format_quantity(r.min_stock)}),
                     QStringLiteral("#ff6b6b")});
  return lines;
}

CardGrid card_grid(int line_count, int widest_line, int room_width) {
  CardGrid grid;
  // A line shares its row only where it stays whole: a wrapped one would make the card taller
  // than the page left it. Only a line wider than the whole room wraps, in its one column.
  const int column = std::max(widest_line, 1);
  const int fit = std::max(1, (room_width + kColumnGap) / (column + kColumnGap));
  const int lines = std::min(std::max(line_count, 0), kPopupMaxLines);
  // As few rows as the lines need, then as few columns as those rows need.
  const int rows = std::clamp((lines + fit - 1) / fit, 1, kOpenRows);
  // Both divisions round up. With 4 lines and a fit of 3, where two rows are allowed, two rows are
  // needed and then two columns are enough.
  grid.columns = std::clamp((lines + rows - 1) / rows, 1, fit);
  grid.shown = std::min(lines, grid.columns * rows);
  // Counted from the full line count, so lines cut by `kPopupMaxLines` are included as well as
  // those the grid has no cell for.
  grid.left_out = std::max(line_count, 0) - grid.shown;
  grid.column_width = std::max(1, (room_width - (grid.columns - 1) * kColumnGap) / grid.columns);
  return grid;
}

}  // namespace pos::reminders
