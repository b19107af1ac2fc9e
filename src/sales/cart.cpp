/*
 * Works out the cart's figures and texts from plain rows, without touching a widget or the
 * database; results are returned and the caller applies them. Merging, totalling and the stored
 * text all read a row by position, so the order of its five values must not change. Line totals
 * are turned into two-decimal texts first and summed from those, which keeps the grand total equal
 * to the lines on screen.
 */
#include "sales/cart.h"

#include <QRegularExpression>

#include "core/text.h"
#include "sales/sales_tab_rows.h"

namespace pos::sales {

namespace {

// A row with fewer than five values counts as having no barcode and so matches an empty one.
QString barcode_of(const CartRow& row) { return row.size() > 4 ? row[4].toString() : QString(); }

}  // namespace

CartPlacement place_cart_line(const QList<CartRow>& rows, const QString& name, double qty,
                              double price, const QString& barcode) {
  for (int i = 0; i < rows.size(); ++i) {
    if (barcode_of(rows[i]) != barcode) continue;
    // With 2 at 5.00 in the row, adding 3 at 4.00 gives quantity 5, price 4.00 and line total
    // 20.00.
    const double merged = cell_number(rows[i].value(1)) + qty;
    return {i, {name, merged, two_decimals(price), two_decimals(merged * price), barcode}};
  }
  return {-1, {name, qty, two_decimals(price), two_decimals(qty * price), barcode}};
}

double cart_total(const QList<CartRow>& rows) {
  double total = 0.0;
  for (const CartRow& row : rows) total += cell_number(row.value(3));
  return total;
}

std::optional<QString> followed_paid_text(const QString& paid_text,
                                          std::optional<double> last_total, double total) {
  const QString text = paid_text.trimmed();
  // If the last total was 12.5, a paid text of "12.50" follows a new total of 20 and becomes
  // "20.00", while "10" is kept as the cashier's own amount.
  const auto paid = parse_number(text);
  if (text.isEmpty() || !paid || *paid == 0 || (last_total && *paid == *last_total)) {
    return two_decimals(total);
  }
  return std::nullopt;
}

LineUnit split_line_name(const QString& raw) {
  // Parentheses count only when they close the text: "Soda (1L) new" does not match and is kept
  // whole, with the piece as its unit.
  static const QRegularExpression pattern(QStringLiteral("^(.*?)\\s*\\((.*?)\\)$"));
  const auto match = pattern.match(raw);
  if (match.hasMatch()) return {match.captured(1).trimmed(), match.captured(2).trimmed()};
  return {raw.trimmed(), QString::fromUtf8(kPieceUnit)};
}

QString line_name(const QString& product_name, const QString& unit) {
  if (unit == QString::fromUtf8(kPieceUnit)) return product_name;
  return product_name + QStringLiteral(" (") + unit + QLatin1Char(')');
}

double pieces_per_unit(const QString& unit_text) {
  const int bar = unit_text.indexOf(QLatin1Char('|'));
  if (bar < 0) return 1.0;
  const auto count = parse_number(unit_text.mid(bar + 1));
  // "box|12" gives 12; "box|0" and "box|x" give 1, so a stock quantity is never multiplied by
  // zero.
  return count && *count > 0 ? *count : 1.0;
}

double stock_factor(const QString& line, const QStringList& product_names,
                    const QString& unit_text) {
  // A product whose own name ends in parentheses is sold by the piece under that name.
  for (const QString& name : product_names) {
    if (!name.isEmpty() && name == line) return 1.0;
  }
  // "Soda (box)" with the unit text "box|12" gives 12. The unit in the line is not compared with
  // the name in the unit text; any unit other than the piece takes that count.
  if (split_line_name(line).unit == QString::fromUtf8(kPieceUnit)) return 1.0;
  return pieces_per_unit(unit_text);
}

QString items_detail_field(const QVariant& value) {
  QString text = value.isNull() ? QString() : value_text(value);
  text.replace(QStringLiteral(" | "), QStringLiteral(" \uFF5C "));
  text.replace(QLatin1Char('#'), QChar(0xFF03));
  return text;
}

QString items_detail_text(const QList<CartRow>& rows) {
  QStringList records;
  for (const CartRow& row : rows) {
    QStringList fields;
    // A missing or null value becomes an empty field, so each record has five fields whatever the
    // row's length.
    for (int i = 0; i < 5; ++i) fields << items_detail_field(row.value(i));
    records << fields.join(QLatin1Char('#'));
  }
  return records.join(QStringLiteral(" | "));
}

}  // namespace pos::sales
