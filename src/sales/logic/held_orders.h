#pragma once
// Held orders: carts parked in `pending_orders` with their lines as JSON, listed for the strip
// and taken back into the cart. No widgets.

#include <QList>
#include <QString>
#include <optional>
#include <vector>

#include "core/db.h"
#include "sales/logic/cart.h"

namespace pos::sales {

struct HeldOrder {
  QString customer_name;
  QString price_type;
  QList<CartLine> lines;
  double paid_amount = 0;
  QString payment_method;
};

// The paid field's text as held: blank counts as 0, a text that is no number as 0.0.
double held_paid_amount(const QString& paid_text);

// `[["Soda (كرتون)", 2.0, "90.00", "180.00", "111"], ...]`: line name, quantity, price and
// total texts, barcode.
QString encode_held_lines(const QList<CartLine>& lines);
// The lines of a stored text; none when the text is not a JSON array of arrays. An empty or
// absent text holds no lines. A quantity or price given as text is read as a number (0 when it
// is none); missing values are empty.
std::optional<QList<CartLine>> decode_held_lines(const QString& text);

// Inserts the order and commits; returns its id. Database errors reach the caller.
qint64 hold_order(db::Connection& conn, const HeldOrder& order);

struct HeldOrderChip {
  qint64 id = 0;
  QString customer_name;
  int line_count = 0;  // 0 when the lines cannot be read
};
// Every held order, oldest first.
std::vector<HeldOrderChip> list_held_orders(db::Connection& conn);

enum class TakeStatus { Taken, Missing, Unreadable };
struct TakenOrder {
  TakeStatus status = TakeStatus::Missing;
  HeldOrder order;  // filled when taken
};
// Reads the order; when its lines can be read, deletes it and commits. An order whose lines
// cannot be read stays stored, so nothing of it is lost.
TakenOrder read_held_order(db::Connection& conn, qint64 id);
TakenOrder take_held_order(db::Connection& conn, qint64 id);

// Deletes and commits; false when there was no such order.
bool delete_held_order(db::Connection& conn, qint64 id);

}  // namespace pos::sales
