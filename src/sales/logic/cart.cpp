#include "sales/logic/cart.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "catalog/logic/stock_move.h"
#include "core/product_names.h"
#include "core/text.h"

namespace pos::sales {

namespace {

// The characters of two_decimals for a finite value, written into `buf`. A money value of a
// sale is hundredths near a whole number of them: when value * 100 lands within a quarter of a
// whole number r (and below 1e15, where a double holds a quarter), the exact value lies within
// 0.32 hundredths of r, so rounding it to hundredths gives r whatever the tie rule, and r is
// written as it stands; any other value takes the exact printer.
std::string_view fixed_two(double value, char (&buf)[400]) {
  const double hundredths = value * 100.0;
  const double whole = std::nearbyint(hundredths);
  if (std::fabs(value) < 1e13 && std::fabs(hundredths - whole) <= 0.25) {
    auto n = static_cast<std::uint64_t>(std::fabs(whole));
    char digits[24];
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n > 0 || count < 3);
    char* out = buf;
    if (std::signbit(value)) *out++ = '-';
    while (count > 2) *out++ = digits[--count];
    *out++ = '.';
    *out++ = digits[1];
    *out++ = digits[0];
    return std::string_view(buf, static_cast<size_t>(out - buf));
  }
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
  return std::string_view(buf, static_cast<size_t>(res.ptr - buf));
}

// The piece unit as a QString, made once: line names compare with it on every sale.
const QString& piece_unit() {
  static const QString piece = QString::fromUtf8(kPieceUnit);
  return piece;
}

}  // namespace

QString two_decimals(double value) {
  if (!std::isfinite(value)) return number_text(value);
  char buf[400];
  const std::string_view text = fixed_two(value, buf);
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString CartLine::line_name() const { return sales::line_name(name, unit); }

double CartLine::shown_price() const { return parse_number(price_text()).value_or(0.0); }

CartLine cart_line(const QString& shown_name, double quantity, double unit_price,
                   const QString& barcode) {
  const LineUnit split = split_line_name(shown_name);
  CartLine line{split.product_name, split.unit, quantity, unit_price, barcode};
  // A name the split would not give back as it stands ("Soda (قطعة)", odd spacing) stays whole.
  if (line.line_name() != shown_name) {
    line.name = shown_name;
    line.unit = piece_unit();
  }
  return line;
}

CartPlacement place_cart_line(const QList<CartLine>& lines, const CartLine& line) {
  for (int i = 0; i < lines.size(); ++i) {
    if (lines[i].barcode != line.barcode) continue;
    CartLine merged = line;
    merged.quantity = lines[i].quantity + line.quantity;
    return {i, merged};
  }
  return {-1, line};
}

std::optional<CartLine> stepped_cart_line(const CartLine& line, double step) {
  CartLine next = line;
  next.quantity = line.quantity + step;
  if (next.quantity <= 0) return std::nullopt;
  next.unit_price = line.shown_price();
  return next;
}

double cart_total(const QList<CartLine>& lines) {
  double total = 0.0;
  for (const CartLine& line : lines) {
    const double value = line.total();
    if (!std::isfinite(value)) {
      total += parse_number(line.total_text()).value_or(0.0);
      continue;
    }
    // The text two_decimals shows, read back without making a QString of it.
    char buf[400];
    total += parse_number(fixed_two(value, buf)).value_or(0.0);
  }
  return total;
}

std::optional<QString> followed_paid_text(const QString& paid_text,
                                          std::optional<double> last_total, double total) {
  const QString text = paid_text.trimmed();
  const auto paid = parse_amount(text);
  if (text.isEmpty() || !paid || *paid == 0 || (last_total && *paid == *last_total)) {
    return two_decimals(total);
  }
  return std::nullopt;
}

LineUnit split_line_name(const QString& raw) {
  NameWithUnit split = split_unit_suffix(raw);
  return {std::move(split.product_name), split.unit.value_or(piece_unit())};
}

QString line_name(const QString& product_name, const QString& unit) {
  if (unit == piece_unit()) return product_name;
  return product_name + QStringLiteral(" (") + unit + QLatin1Char(')');
}

double stock_factor(const QString& line, const QStringList& product_names,
                    const QString& unit_text) {
  // A product whose own name ends in parentheses is sold by the piece under that name.
  for (const QString& name : product_names) {
    if (!name.isEmpty() && name == line) return 1.0;
  }
  // Without a "(" the line carries no unit to split off.
  if (!line.contains(QLatin1Char('(')) || split_line_name(line).unit == piece_unit()) return 1.0;
  return catalog::pieces_per_carton(unit_text);
}

QString items_detail_text(const QList<CartLine>& lines) {
  // Made on every sale: written field by field, the money texts straight from their digits.
  LineRecordsText text(lines.size() * 64);
  char buf[400];
  std::string number;
  const auto add_money = [&](double value) {
    if (std::isfinite(value)) {
      const std::string_view digits = fixed_two(value, buf);
      text.add(QLatin1String(digits.data(), static_cast<qsizetype>(digits.size())));
    } else {
      text.add(two_decimals(value));
    }
  };
  for (const CartLine& line : lines) {
    const bool whole_topup = line.barcode.startsWith(QLatin1String(kTopupBarcodePrefix)) &&
                             line.quantity == std::trunc(line.quantity) &&
                             std::fabs(line.quantity) < 1e15;
    text.record().field(line.name);
    if (line.unit != piece_unit())
      text.add(QLatin1String(" (")).add(line.unit).add(QLatin1String(")"));
    number.clear();
    if (whole_topup)
      number += std::to_string(static_cast<qint64>(line.quantity));
    else
      append_number_text(number, line.quantity);
    text.field().add(QLatin1String(number.data(), static_cast<qsizetype>(number.size())));
    text.field();
    add_money(line.unit_price);
    text.field();
    add_money(line.total());
    text.field(line.barcode);
  }
  return text.take();
}

}  // namespace pos::sales
