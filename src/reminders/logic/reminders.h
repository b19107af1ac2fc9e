#pragma once
// The periodic reminders: sales whose debt is due, products past their expiry date and products
// at or below their minimum stock, as one ordered list of display lines.

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/db.h"

namespace pos::reminders {

using ConnectionFactory = std::function<db::Connection()>;

struct NotificationLine {
  QString icon;
  QString text;
  QString color;
};

struct DueDebtRow {
  QString customer_name;
  QVariant remaining_debt;
  QString due_date;
};
// A product's name as stored, with the translations entered beside it.
struct ExpiringRow {
  QString name;
  QString expiry_date;
  std::optional<QString> name_en;
  std::optional<QString> name_fr;
};
struct LowStockRow {
  QString name;
  QVariant stock;
  QVariant min_stock;
  std::optional<QString> name_en;
  std::optional<QString> name_fr;
};

// `today` is "YYYY-MM-DD".
std::vector<DueDebtRow> get_due_debts(db::Connection& conn, const QString& today);
std::vector<ExpiringRow> get_expiring_products(db::Connection& conn, const QString& today);
std::vector<LowStockRow> get_low_stock_products(db::Connection& conn);

// Due debts by due date, then expired products, then low stock, each product under its name in
// the interface language. A failing query throws and gives no partial list.
std::vector<NotificationLine> build_notification_lines(const ConnectionFactory& connect,
                                                       const QDate& today);

// The card stands in a room of the main window's layout, as wide as the page above it and only
// as tall as it must be, so that the page keeps its height: open, it shows its lines in as many
// columns as the room's width holds, in at most kOpenRows rows, and counts the rest; the count
// opens every line in a dialog.
inline constexpr int kPopupMaxLines = 8;
inline constexpr int kOpenRows = 2;
// A line's height: the tallest emoji of the icons needs 28 px.
inline constexpr int kPopupLineHeight = 30;
inline constexpr int kColumnGap = 24;

struct CardGrid {
  int columns = 1;
  int shown = 0;     // the first lines, in reading order along the rows
  int left_out = 0;  // counted in the title row
  int column_width = 0;
};
// The grid of `line_count` lines whose widest needs `widest_line` px, in a room `room_width` px
// wide (inside the card's margins): columns as wide as that line, so no line wraps in a row it
// shares.
CardGrid card_grid(int line_count, int widest_line, int room_width);

}  // namespace pos::reminders
