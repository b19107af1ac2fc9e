/*
 * Picks a unit's price from a product's price lists, and turns the dialog's two texts into either
 * a quantity with a price or a refusal naming one field.
 */
#include "sales/logic/qty_dialog_logic.h"

#include "core/text.h"

namespace pos::sales {

std::optional<double> unit_price(const catalog::UnitPrices& product, const QString& unit,
                                 const QString& price_type) {
  const auto& prices =
      unit == QStringLiteral("قطعة") ? product.piece_prices : product.carton_prices;
  const auto picked = prices[catalog::price_type_index(price_type)];
  // A price of 0 counts as absent: with 10 at index 0 and 0 for the asked type, the result is 10.
  if (picked && *picked > 0) return picked;
  return prices[0];
}

QtyInput read_qty_input(const QString& qty_text, const QString& price_text) {
  QtyInput input;
  const QString q = qty_text.trimmed();
  const QString p = price_text.trimmed();
  auto refuse = [&input](QtyRefusal why, QtyField field, const QString& text = {}) {
    input.refusal = why;
    input.field = field;
    input.text = text;
    return input;
  };
  // Blanks are refused first, then texts that are no number, then ranges: an empty price is
  // reported before a quantity of "abc".
  if (q.isEmpty()) return refuse(QtyRefusal::kBlank, QtyField::kQuantity);
  if (p.isEmpty()) return refuse(QtyRefusal::kBlank, QtyField::kPrice);
  const auto qty = parse_amount(q);
  if (!qty) return refuse(QtyRefusal::kNotANumber, QtyField::kQuantity, q);
  const auto price = parse_amount(p);
  if (!price) return refuse(QtyRefusal::kNotANumber, QtyField::kPrice, p);
  input.qty = *qty;
  input.price = *price;
  // Written so that a NaN is refused too.
  if (!(*qty > 0)) return refuse(QtyRefusal::kQtyNotAboveZero, QtyField::kQuantity);
  if (!(*price >= 0)) return refuse(QtyRefusal::kNegativePrice, QtyField::kPrice);
  return input;
}

}  // namespace pos::sales
