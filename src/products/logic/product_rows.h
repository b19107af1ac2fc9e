#pragma once
// The rows of the products list: one typed record per product with its piece and carton
// figures, the one query that reads them (a window at a time, in the table's order) and the
// twelve texts a row shows.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/db.h"

namespace pos::products {

// The figures of one selling unit, as stored (NULL stays empty).
struct UnitFigures {
  std::optional<double> price, cost, stock, special, wholesale, semi;
  QString stock_text;  // the stock exactly as stored, for the stock cell
  QString image;
  bool is_discounted = false;
  std::optional<double> discounted_price;
};

struct CartonFigures : UnitFigures {
  bool enabled = false;  // can_sell_carton
  QString name;          // the carton unit's name
};

struct ProductRow {
  qint64 key = 0;  // the row's place in the products table: windows continue after it
  QString barcode, name, name_en, name_fr;
  std::optional<QString> category;  // the stored category name; none without a category
  std::optional<double> min_stock;
  QString unit;  // "name|pieces"
  QString expiry_date;
  UnitFigures piece;  // the carton's image falls back to the piece one
  CartonFigures carton;
};

enum class Unit { piece, carton };

// What the list shows: the products matching a search text (raw materials never), or, when
// `filtered`, every product narrowed by the flags below.
struct ProductsQuery {
  QString search;  // used untrimmed; "%" and "_" act as wildcards
  bool filtered = false;
  bool low_stock_only = false;
  std::optional<QString> category_name;  // the category's stored name, compared exactly

  bool operator==(const ProductsQuery&) const = default;
};

// The next `limit` rows after `after_key` (0: from the start), in the table's own order.
// Database errors reach the caller.
std::vector<ProductRow> load_product_rows(db::Connection& conn, const ProductsQuery& query,
                                          qint64 after_key, int limit);

// The SQL and its values for that window; the substring index serves searches it can answer
// when `use_index`.
struct RowsStatement {
  QString sql;
  db::Params params;
};
RowsStatement product_rows_statement(const ProductsQuery& query, qint64 after_key, int limit,
                                     bool use_index);

// The carton's name from the unit text: the part before the first "|", else the word "carton" in
// the interface language.
QString carton_name(const QString& unit);
// Stock (NULL: 0) at or below the threshold (NULL: 5).
bool is_low_stock(const ProductRow& row);
// The product's name in `lang`: its English or French name when it has one, else its name.
QString display_name(const ProductRow& row, const QString& lang);
// The price cell: the price, or the struck-through price and the discounted one.
QString price_text(const UnitFigures& unit);
// The twelve cells, in the table's column order, of the row shown in `unit`.
QStringList row_cells(const ProductRow& row, Unit unit, const QString& lang);

}  // namespace pos::products
