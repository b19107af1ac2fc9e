#include "core/stock_move.h"

#include "core/text.h"

namespace pos {

double pieces_per_carton(const QString& unit_text) {
  const int bar = unit_text.indexOf(QLatin1Char('|'));
  if (bar < 0) return 1.0;
  const auto count = parse_number(unit_text.mid(bar + 1));
  return count && *count > 0 ? *count : 1.0;
}

StockMoveSet stock_move_set(double pieces, const QString& unit_text) {
  // SQLite evaluates every SET expression on the old row, so "stock + ?" is the new stock.
  return {QStringLiteral("stock = COALESCE(stock, 0) + ?, carton_stock = CASE WHEN can_sell_carton "
                         "THEN (COALESCE(stock, 0) + ?) / ? ELSE carton_stock END"),
          {pieces, pieces, pieces_per_carton(unit_text)}};
}

bool move_stock(db::Connection& conn, const QString& barcode, double pieces,
                const QString& unit_text, const QString& stamp) {
  StockMoveSet move = stock_move_set(pieces, unit_text);
  move.params << stamp << barcode;
  conn.execute(QStringLiteral("UPDATE products SET ") + move.sql +
                   QStringLiteral(", last_updated = ?, is_synced = 0 WHERE barcode = ?"),
               move.params);
  return conn.changes() > 0;
}

}  // namespace pos
