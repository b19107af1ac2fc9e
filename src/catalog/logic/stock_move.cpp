#include "catalog/logic/stock_move.h"

#include "catalog/logic/product_rows.h"
#include "core/text.h"

namespace pos::catalog {

namespace {

// The SET part of an UPDATE that adds `pieces` (negative: takes them away) to the stock and
// lets the carton count follow, with its parameters in order.
struct StockMoveSet {
  QString sql;
  db::Params params;
};

StockMoveSet stock_move_set(double pieces, const QString& unit_text) {
  // SQLite evaluates every SET expression on the old row, so "stock + ?" is the new stock.
  db::Params params;
  // Room for what the callers add after these three.
  params.reserve(8);
  params << pieces << pieces << pieces_per_carton(unit_text);
  return {QStringLiteral("stock = COALESCE(stock, 0) + ?, carton_stock = CASE WHEN can_sell_carton "
                         "THEN (COALESCE(stock, 0) + ?) / ? ELSE carton_stock END"),
          std::move(params)};
}

}  // namespace

double pieces_per_carton(const QString& unit_text) {
  const qsizetype bar = unit_text.indexOf(QLatin1Char('|'));
  if (bar < 0) return 1.0;
  // Read off its UTF-8 bytes: a sale asks this for every line.
  const QByteArray count_text = QStringView(unit_text).sliced(bar + 1).toUtf8();
  const auto count =
      parse_number(std::string_view(count_text.constData(), size_t(count_text.size())));
  return count && *count > 0 ? *count : 1.0;
}

bool move_stock(db::Connection& conn, const QString& barcode, double pieces,
                const QString& unit_text, const QString& stamp) {
  StockMoveSet move = stock_move_set(pieces, unit_text);
  move.params << stamp << barcode;
  // A sale runs this once per line: its text is made once.
  static const QString sql = QStringLiteral("UPDATE products SET ") + move.sql +
                             QStringLiteral(", ") + stock_move_unsent() +
                             QStringLiteral(", last_updated = ? WHERE barcode = ?");
  conn.execute(sql, move.params);
  return conn.changes() > 0;
}

bool produce_stock(db::Connection& conn, const QString& barcode, double pieces,
                   const QString& unit_text, double unit_cost, const QString& stamp) {
  StockMoveSet produce = stock_move_set(pieces, unit_text);
  // A run that leaves the cost as it was moves the stock alone.
  produce.params << unit_cost << unit_cost << stamp << barcode;
  conn.execute(QStringLiteral("UPDATE products SET ") + produce.sql + QStringLiteral(", ") +
                   stock_move_unsent(QStringLiteral("cost IS ?")) +
                   QStringLiteral(", cost = ?, last_updated = ? WHERE barcode = ?"),
               produce.params);
  return conn.changes() > 0;
}

bool receive_stock(db::Connection& conn, const StockReceipt& receipt, const QString& stamp) {
  StockMoveSet set = stock_move_set(receipt.pieces, receipt.unit_text);
  // The fields the receipt writes besides the stock, with their values: when each keeps its
  // value the receipt moved the stock alone.
  QStringList fields{QStringLiteral("cost")};
  db::Params values{receipt.piece_cost};
  if (receipt.prices) {
    fields << QStringLiteral("price") << QStringLiteral("price_special")
           << QStringLiteral("price_wholesale") << QStringLiteral("price_semi_wholesale");
    values << receipt.prices->price << receipt.prices->special << receipt.prices->wholesale
           << receipt.prices->semi;
  }
  if (!receipt.expiry_date.isEmpty()) {
    fields << QStringLiteral("expiry_date");
    values << receipt.expiry_date;
  }
  QStringList same, sets;
  for (const QString& f : fields) {
    same << f + QStringLiteral(" IS ?");
    sets << f + QStringLiteral(" = ?");
  }
  const QString sql = QStringLiteral("UPDATE products SET ") + set.sql + QStringLiteral(", ") +
                      stock_move_unsent(same.join(QStringLiteral(" AND "))) + QStringLiteral(", ") +
                      sets.join(QStringLiteral(", ")) +
                      QStringLiteral(", last_updated = ? WHERE barcode = ?");
  db::Params params = set.params;
  params << values << values << stamp << receipt.barcode;
  conn.execute(sql, params);
  return conn.changes() > 0;
}

void carton_stock_follows(db::Connection& conn, const QString& barcode, const QString& unit_text) {
  StockMoveSet none = stock_move_set(0, unit_text);
  none.params << barcode;
  conn.execute(
      QStringLiteral("UPDATE products SET ") + none.sql + QStringLiteral(" WHERE barcode = ?"),
      none.params);
}

bool restore_stock_from_cloud(db::Connection& conn, const QString& barcode, double pieces) {
  const auto unit =
      conn.fetch_one(QStringLiteral("SELECT unit FROM products WHERE barcode = ?"), {barcode});
  if (!unit) return false;
  StockMoveSet move = stock_move_set(pieces, unit->text(0));
  move.params << barcode;
  conn.execute(
      QStringLiteral("UPDATE products SET ") + move.sql + QStringLiteral(" WHERE barcode = ?"),
      move.params);
  return conn.changes() > 0;
}

void set_cost(db::Connection& conn, const QString& barcode, double piece_cost,
              const QString& stamp) {
  conn.execute(QStringLiteral("UPDATE products SET ") +
                   stock_move_unsent(QStringLiteral("cost IS ?")) +
                   QStringLiteral(", cost = ?, last_updated = ? WHERE barcode = ?"),
               {piece_cost, piece_cost, stamp, barcode});
}

}  // namespace pos::catalog
