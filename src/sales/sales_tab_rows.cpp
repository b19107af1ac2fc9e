/*
 * Turns cart numbers into two-decimal text and back, so that a step of the quantity recomputes the
 * line total from the price text already in the row.
 */
#include "sales/sales_tab_rows.h"

#include <charconv>
#include <cmath>
#include <string>

#include "core/text.h"

namespace pos::sales {

QString two_decimals(double value) {
  if (!std::isfinite(value)) return number_text(value);
  // The largest finite double has 309 integer digits, so with sign, point and two decimals at most
  // 313 characters are written and the conversion cannot run out of room.
  char buf[400];
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
  return QString::fromLatin1(buf, static_cast<int>(res.ptr - buf));
}

double cell_number(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return 0.0;
  if (value.typeId() == QMetaType::QString) return parse_number(value.toString()).value_or(0.0);
  bool ok = false;
  const double d = value.toDouble(&ok);
  return ok ? d : 0.0;
}

std::optional<QVariantList> step_cart_row(const QVariantList& given, double step) {
  QVariantList row = given;
  while (row.size() < 5) row.append(QVariant());
  const double qty = cell_number(row[1]) + step;
  if (qty <= 0) return std::nullopt;
  const double price = cell_number(row[2]);
  // Quantity 2, price "2.50" and step +1 give 3, "2.50" and "7.50".
  return QVariantList{row[0], qty, two_decimals(price), two_decimals(qty * price), row[4]};
}

}  // namespace pos::sales
