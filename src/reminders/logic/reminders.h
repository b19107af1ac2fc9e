#pragma once
// The periodic reminders: sales whose debt is due, products past their expiry date and products
// at or below their minimum stock, as one ordered list of display lines.

#include <QDate>
#include <QRect>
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
struct ExpiringRow {
  QString name;
  QString expiry_date;
};
struct LowStockRow {
  QString name;
  QVariant stock;
  QVariant min_stock;
};

// `today` is "YYYY-MM-DD".
std::vector<DueDebtRow> get_due_debts(db::Connection& conn, const QString& today);
std::vector<ExpiringRow> get_expiring_products(db::Connection& conn, const QString& today);
std::vector<LowStockRow> get_low_stock_products(db::Connection& conn);

// Due debts by due date, then expired products, then low stock. A failing query throws and
// gives no partial list.
std::vector<NotificationLine> build_notification_lines(const ConnectionFactory& connect,
                                                       const QDate& today);

// The pop-up's size for `line_count` lines: 70 + kPopupLineHeight a shown line (8 at most),
// + 20 when some are left out; taller where a long line wraps.
inline constexpr int kPopupWidth = 360;
// A line wider than the card widens it up to this much, then wraps.
inline constexpr int kPopupMaxWidth = 560;
// A line's height: the tallest emoji of the icons needs 28 px.
inline constexpr int kPopupLineHeight = 30;
inline constexpr int kPopupMaxLines = 8;
int popup_height(int line_count);
// The card's width for lines whose widest needs `widest_line` px (its margins included):
// kPopupWidth at least, kPopupMaxWidth at most.
int popup_width(int widest_line);
// A card of that size in the main window's inner area (screen coordinates): the bottom corner of
// the start side, 20 px from its edges; moved inside the screen's free area `screen_area` (when
// given) where the window reaches past it. With the sidebar's rectangle `keep_clear`, the start
// side is the content area's beside it, so the card never covers logout or the user line.
QRect popup_geometry(const QRect& app_area, QSize card, bool is_ltr,
                     const QRect& screen_area = QRect(), const QRect& keep_clear = QRect());

// What the card is placed among, all in the coordinates of the window's content area.
struct CardRoom {
  QRect area;        // the content area
  QRect keep_clear;  // the sidebar
  bool is_ltr = true;
  std::vector<QRect> controls;  // what the page shown needs within reach
};
struct CardPlace {
  QRect rect;
  bool folded = false;
};
// The first spot that covers none of the controls: open in popup_geometry's corner, open in the
// other bottom corner, then folded (`folded`, its title row) in the same two, then folded higher
// up the start side and then the other, just above each control it would cover. Where every
// spot covers one, the bottom corner where the folded card covers fewest. `fold`, the user's own
// choice, keeps that form.
CardPlace place_card(const CardRoom& room, QSize open, QSize folded,
                     std::optional<bool> fold = std::nullopt);

}  // namespace pos::reminders
