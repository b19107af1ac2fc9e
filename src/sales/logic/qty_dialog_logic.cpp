#include "sales/logic/qty_dialog_logic.h"

#include "core/text.h"

namespace pos::sales {

QString carton_unit_name(const QString& unit_text) {
  const int bar = unit_text.indexOf(QLatin1Char('|'));
  if (bar >= 0 && !unit_text.left(bar).isEmpty()) return unit_text.left(bar);
  return QStringLiteral("كرتون");
}

std::optional<double> unit_price(const catalog::UnitPrices& product, const QString& unit,
                                 const QString& price_type) {
  const auto& prices =
      unit == QStringLiteral("قطعة") ? product.piece_prices : product.carton_prices;
  const auto picked = prices[catalog::price_type_index(price_type)];
  if (picked && *picked > 0) return picked;
  return prices[0];
}

QtyInput read_qty_input(const QString& qty_text, const QString& price_text) {
  QtyInput input;
  const QString q = qty_text.trimmed();
  const QString p = price_text.trimmed();
  if (q.isEmpty() || p.isEmpty()) {
    input.ignored = true;
    return input;
  }
  const auto qty = parse_amount(q);
  const auto price = parse_amount(p);
  if (!qty || !price) {
    input.not_a_number = !qty ? q : p;
    return input;
  }
  input.qty = *qty;
  input.price = *price;
  input.ignored = !(*qty > 0 && *price >= 0);
  return input;
}

}  // namespace pos::sales
