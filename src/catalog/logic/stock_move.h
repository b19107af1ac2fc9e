#pragma once
// The one stock move of the program: `stock` counts pieces, and a product sold by the carton
// keeps `carton_stock` equal to its pieces over the pieces per carton of its unit text
// ("name|pieces"). Sales, returns, purchases, production and corrections move stock through
// this; the carton count is worked out nowhere else.

#include <QString>
#include <optional>

#include "core/db.h"

namespace pos::catalog {

// Pieces in one carton from the product's unit text "name|pieces"; 1 when the text has no "|"
// or the count is not a positive number.
double pieces_per_carton(const QString& unit_text);

// Moves the stock of the product with `barcode` inside the caller's transaction and stamps it
// for the sync: a row with nothing else waiting waits with its stock alone. False when no
// product row has that barcode.
bool move_stock(db::Connection& conn, const QString& barcode, double pieces,
                const QString& unit_text, const QString& stamp);

// A production run: the finished product's stock grows and its cost becomes the run's unit
// cost (a changed cost makes the row wait whole). False when the product is gone.
bool produce_stock(db::Connection& conn, const QString& barcode, double pieces,
                   const QString& unit_text, double unit_cost, const QString& stamp);

// A purchase line reaching the shelf: the stock move, the piece cost, the sale prices when the
// line carries them and the expiry when it has one. A line that changes none of those moves
// the stock alone; one that does makes the row wait whole.
struct StockReceipt {
  QString barcode;
  double pieces = 0;
  QString unit_text;
  double piece_cost = 0;
  struct Prices {
    double price = 0, special = 0, wholesale = 0, semi = 0;
  };
  std::optional<Prices> prices;
  QString expiry_date;  // empty: the stored one stays
};
// False when no product row has the barcode.
bool receive_stock(db::Connection& conn, const StockReceipt& receipt, const QString& stamp);

// After a write that set `stock` outright (an import): the carton count follows it as after a
// move. Neither stamps nor marks the row; the write that set the stock did.
void carton_stock_follows(db::Connection& conn, const QString& barcode, const QString& unit_text);

// Stock given back for a sale deleted on another device: the cloud service gave its own back
// already, so the row is neither stamped nor marked for upload. False when no row has that
// barcode.
bool restore_stock_from_cloud(db::Connection& conn, const QString& barcode, double pieces);

// The cost a corrected purchase leaves on the product.
void set_cost(db::Connection& conn, const QString& barcode, double piece_cost,
              const QString& stamp);

}  // namespace pos::catalog
