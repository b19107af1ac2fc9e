#include "sales/logic/qty_dialog_logic.h"

#include "core/text.h"
#include "sales/logic/product_lookup.h"

namespace pos::sales {

namespace {

std::optional<double> real_or_none(const db::Row& row, int i) {
  if (row.is_null(i)) return std::nullopt;
  return row.real(i);
}

}  // namespace

std::optional<QtyProduct> find_qty_product(db::Connection& conn, const QString& barcode,
                                           const QString& product_name) {
  static const QString columns = QStringLiteral(
      "SELECT price, price_special, price_wholesale, price_semi_wholesale, can_sell_carton, "
      "carton_price, carton_price_special, carton_price_wholesale, "
      "carton_price_semi_wholesale, unit, barcode FROM products ");
  const auto row =
      barcode.isEmpty()
          ? conn.fetch_one(columns + QStringLiteral("WHERE name = ? LIMIT 1"), {product_name})
          : conn.fetch_one(columns + QStringLiteral("WHERE barcode = ?"), {barcode});
  if (!row) return std::nullopt;
  QtyProduct p;
  for (int i = 0; i < 4; ++i) {
    p.piece_prices[i] = real_or_none(*row, i);
    p.carton_prices[i] = real_or_none(*row, 5 + i);
  }
  p.can_sell_carton = row->integer(4) != 0;
  p.unit = row->text(9);
  p.barcode = row->text(10);
  return p;
}

QString carton_unit_name(const QString& unit_text) {
  const int bar = unit_text.indexOf(QLatin1Char('|'));
  if (bar >= 0 && !unit_text.left(bar).isEmpty()) return unit_text.left(bar);
  return QStringLiteral("كرتون");
}

int price_type_index(const QString& price_type) {
  if (price_type == QString::fromUtf8(kSpecial)) return 1;
  if (price_type == QString::fromUtf8(kWholesale)) return 2;
  if (price_type == QString::fromUtf8(kSemiWholesale)) return 3;
  return 0;
}

std::optional<double> unit_price(const QtyProduct& product, const QString& unit,
                                 const QString& price_type) {
  const auto& prices =
      unit == QStringLiteral("قطعة") ? product.piece_prices : product.carton_prices;
  const auto picked = prices[price_type_index(price_type)];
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
    input.error = QStringLiteral("could not convert string to float: '%1'").arg(!qty ? q : p);
    return input;
  }
  input.qty = *qty;
  input.price = *price;
  input.ignored = !(*qty > 0 && *price >= 0);
  return input;
}

}  // namespace pos::sales
