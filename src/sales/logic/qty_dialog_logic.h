#pragma once
// The quantity, price and unit dialog without its widgets: the product behind a line, the
// units it offers, the price of a unit for a price type, and reading the two fields.

#include <QString>
#include <QStringList>
#include <optional>

#include "core/db.h"

namespace pos::sales {

// The columns the dialog needs of one product.
struct QtyProduct {
  std::optional<double> piece_prices[4];  // retail, special, wholesale, semi-wholesale
  bool can_sell_carton = false;
  std::optional<double> carton_prices[4];
  QString unit;
  QString barcode;
};

// By barcode when one is given, else by the exact stored `name`.
std::optional<QtyProduct> find_qty_product(db::Connection& conn, const QString& barcode,
                                           const QString& product_name);

// "كرتون", or the name before the first "|" of the unit text when it has one.
QString carton_unit_name(const QString& unit_text);
// Position of a price-type word among the four prices; 0 for an unknown word.
int price_type_index(const QString& price_type);
// The unit's price for the price type, its retail price when that one is absent or not above
// 0; none when the retail one is absent too. Any unit but the piece uses the carton prices.
std::optional<double> unit_price(const QtyProduct& product, const QString& unit,
                                 const QString& price_type);

// What confirming the two fields gives: nothing yet (blank, quantity not above 0, negative
// price), an error text for a field that is no number, or the line's quantity and price.
struct QtyInput {
  bool ignored = false;
  QString error;
  double qty = 0;
  double price = 0;
};
QtyInput read_qty_input(const QString& qty_text, const QString& price_text);

}  // namespace pos::sales
