#pragma once
// The one stock move of the program: `stock` counts pieces, and a product sold by the carton
// keeps `carton_stock` equal to its pieces over the pieces per carton of its unit text
// ("name|pieces"). Sales, returns, purchases and corrections all move stock through this.

#include <QString>

#include "core/db.h"

namespace pos {

// Pieces in one carton from the product's unit text "name|pieces"; 1 when the text has no "|"
// or the count is not a positive number.
double pieces_per_carton(const QString& unit_text);

// The SET part of a products UPDATE that adds `pieces` (negative: takes them away) to the
// stock and lets the carton count follow, with its parameters in order. Callers that change
// other columns of the same row in the same statement append their own.
struct StockMoveSet {
  QString sql;
  db::Params params;
};
StockMoveSet stock_move_set(double pieces, const QString& unit_text);

// Moves the stock of the product with `barcode` inside the caller's transaction and stamps it
// for the sync; false when no product row has that barcode.
bool move_stock(db::Connection& conn, const QString& barcode, double pieces,
                const QString& unit_text, const QString& stamp);

}  // namespace pos
