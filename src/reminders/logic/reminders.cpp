#include "reminders/logic/reminders.h"

#include <algorithm>

#include "core/display_translation.h"
#include "core/format.h"
#include "core/translator.h"
#include "ui/logic/bidi_text.h"

namespace pos::reminders {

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

std::vector<ExpiringRow> get_expiring_products(db::Connection& conn, const QString& today) {
  std::vector<ExpiringRow> rows;
  for (const db::Row& r : conn.execute(
           QStringLiteral("SELECT name, expiry_date FROM products "
                          "WHERE expiry_date IS NOT NULL AND expiry_date != '' AND expiry_date "
                          "<= ? ORDER BY expiry_date ASC"),
           {today}))
    rows.push_back({r.text(0), r.text(1)});
  return rows;
}

std::vector<LowStockRow> get_low_stock_products(db::Connection& conn) {
  std::vector<LowStockRow> rows;
  for (const db::Row& r : conn.execute(
           QStringLiteral("SELECT name, stock, min_stock FROM products "
                          "WHERE min_stock IS NOT NULL AND min_stock > 0 AND stock <= min_stock "
                          "ORDER BY stock ASC")))
    rows.push_back({r.text(0), r[1], r[2]});
  return rows;
}

std::vector<NotificationLine> build_notification_lines(const ConnectionFactory& connect,
                                                       const QDate& today) {
  const QString day = today.toString(QStringLiteral("yyyy-MM-dd"));
  std::vector<NotificationLine> lines;
  auto conn = connect();
  for (const DueDebtRow& r : get_due_debts(conn, day))
    lines.push_back({QStringLiteral("💰"),
                     mixed_text(QStringLiteral("debt_notification_line"),
                                {translate_customer_name(r.customer_name),
                                 format_currency(r.remaining_debt), r.due_date}),
                     QStringLiteral("#f1c40f")});
  for (const ExpiringRow& r : get_expiring_products(conn, day))
    lines.push_back(
        {QStringLiteral("⏳"),
         mixed_text(QStringLiteral("expiry_notification_line"), {r.name, r.expiry_date}),
         QStringLiteral("#e67e22")});
  for (const LowStockRow& r : get_low_stock_products(conn))
    lines.push_back({QStringLiteral("📦"),
                     mixed_text(QStringLiteral("low_stock_notification_line"),
                                {r.name, format_quantity(r.stock), format_quantity(r.min_stock)}),
                     QStringLiteral("#ff6b6b")});
  return lines;
}

int popup_height(int line_count) {
  const int shown = std::min(line_count, kPopupMaxLines);
  return 70 + kPopupLineHeight * shown + (line_count > kPopupMaxLines ? 20 : 0);
}

int popup_width(int widest_line) { return std::clamp(widest_line, kPopupWidth, kPopupMaxWidth); }

namespace {

// The part of the window the card may stand in, beside the sidebar; `left` comes in as the
// language's start side and goes out as the side the card starts from.
QRect free_area(const QRect& app_area, const QRect& screen_area, const QRect& keep_clear,
                bool& left) {
  QRect area = screen_area.isEmpty() ? app_area : app_area.intersected(screen_area);
  if (!keep_clear.isEmpty() && keep_clear.intersects(area)) {
    // The sidebar's physical side decides, whatever the language says.
    left = keep_clear.center().x() < area.center().x();
    if (left)
      area.setLeft(keep_clear.right() + 1);
    else
      area.setRight(keep_clear.left() - 1);
  }
  return area;
}

// Between the card and a control it stands above.
constexpr int kCardGap = 6;

QRect bottom_corner(const QRect& area, QSize card, bool left) {
  const int x = left ? area.x() + 20 : area.x() + area.width() - card.width() - 20;
  const int y = area.y() + area.height() - card.height() - 20;
  return QRect(QPoint(x, y), card);
}

}  // namespace

QRect popup_geometry(const QRect& app_area, QSize card, bool is_ltr, const QRect& screen_area,
                     const QRect& keep_clear) {
  bool left = is_ltr;
  const QRect area = free_area(app_area, screen_area, keep_clear, left);
  return bottom_corner(area, card, left);
}

CardPlace place_card(const CardRoom& room, QSize open, QSize folded, std::optional<bool> fold) {
  bool left = room.is_ltr;
  const QRect area = free_area(room.area, QRect(), room.keep_clear, left);
  const auto covering = [&room](const QRect& spot) {
    std::vector<QRect> out;
    for (const QRect& c : room.controls)
      if (c.intersects(spot)) out.push_back(c);
    return out;
  };
  std::vector<bool> forms = {false, true};
  if (fold) forms = {*fold};
  for (const bool f : forms) {
    for (const bool at_left : {left, !left}) {
      const QRect spot = bottom_corner(area, f ? folded : open, at_left);
      if (covering(spot).empty()) return {spot, f};
    }
  }
  // Up the side, just above what each spot would cover, while the area's margin allows.
  const bool f = forms.back();
  CardPlace fewest{bottom_corner(area, f ? folded : open, left), f};
  size_t fewest_count = covering(fewest.rect).size();
  for (const bool at_left : {left, !left}) {
    QRect spot = bottom_corner(area, f ? folded : open, at_left);
    if (const size_t n = covering(spot).size(); n < fewest_count) {
      fewest = {spot, f};
      fewest_count = n;
    }
    while (true) {
      const std::vector<QRect> under = covering(spot);
      if (under.empty()) return {spot, f};
      int top = under.front().top();
      for (const QRect& c : under) top = std::min(top, c.top());
      spot.moveBottom(top - kCardGap);
      if (spot.top() < area.top() + 20) break;
    }
  }
  return fewest;
}

}  // namespace pos::reminders
