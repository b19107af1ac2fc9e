#pragma once
// The quantity, price and unit dialog without its widgets: the units a product offers, the
// price of a unit for a price type, and reading the two fields.

#include <QString>
#include <QStringList>
#include <optional>

#include "catalog/logic/product_lookup.h"
#include "core/product_names.h"

namespace pos::sales {

// The unit's price for the price type, its retail price when that one is absent or not above
// 0; none when the retail one is absent too. Any unit but the piece uses the carton prices.
std::optional<double> unit_price(const catalog::UnitPrices& product, const QString& unit,
                                 const QString& price_type);

// Why confirming the two fields adds no line; the dialog says it and stays open.
enum class QtyRefusal { kBlank, kNotANumber, kQtyNotAboveZero, kNegativePrice };
enum class QtyField { kQuantity, kPrice };

// What confirming the two fields gives: a refusal with the field at fault (and, for a field
// that is no number, its text), or the line's quantity and price.
struct QtyInput {
  std::optional<QtyRefusal> refusal;
  QtyField field = QtyField::kQuantity;
  QString text;
  double qty = 0;
  double price = 0;
};
QtyInput read_qty_input(const QString& qty_text, const QString& price_text);

}  // namespace pos::sales
