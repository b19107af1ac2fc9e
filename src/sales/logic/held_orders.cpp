/*
 * Stores a cart as one row of pending_orders and reads it back. Encoding writes each line as a
 * JSON array of five values, and decoding rebuilds the cart line from them by position, so the two
 * must keep the same order. Taking an order is a read followed by a delete, and the status tells
 * the caller whether the order is now its own. Holding and deleting commit by themselves, so a
 * caller cannot group them into a larger transaction.
 */
#include "sales/logic/held_orders.h"

#include "core/json.h"
#include "core/text.h"

namespace pos::sales {

namespace {

// A quantity or price as held: a number, or a number's text.
double held_number(const json::Value& value) {
  if (value.is_int()) return static_cast<double>(value.as_int());
  if (value.is_double()) return value.as_double();
  if (value.is_string()) return parse_number(value.as_string()).value_or(0.0);
  return 0.0;
}

QString held_text(const json::Value& value) {
  if (value.is_string()) return value.as_string();
  if (value.is_null()) return QString();
  // Any other JSON value becomes its JSON text, so a barcode stored as the number 111 reads as
  // "111".
  return json::dump(value);
}

}  // namespace

double held_paid_amount(const QString& paid_text) {
  const QString text = paid_text.trimmed();
  if (text.isEmpty()) return 0.0;
  return parse_number(text).value_or(0.0);
}

QString encode_held_lines(const QList<CartLine>& lines) {
  json::Array stored;
  for (const CartLine& line : lines) {
    // The price goes in as its two-decimal text, so 3.333 comes back as 3.33, the price the cart
    // shows.
    stored.push_back(json::Value(json::Array{
        json::Value(line.line_name()), json::Value(line.quantity), json::Value(line.price_text()),
        json::Value(line.total_text()), json::Value(line.barcode)}));
  }
  return json::dump(json::Value(std::move(stored)));
}

std::optional<QList<CartLine>> decode_held_lines(const QString& text) {
  if (text.trimmed().isEmpty()) return QList<CartLine>{};
  const auto parsed = json::parse(text);
  if (!parsed || !parsed->is_array()) return std::nullopt;
  QList<CartLine> lines;
  for (const json::Value& held : parsed->as_array()) {
    // One entry that is not an array rejects the whole text rather than dropping a line unnoticed.
    if (!held.is_array()) return std::nullopt;
    const json::Array& v = held.as_array();
    const auto at = [&v](size_t i) { return i < v.size() ? v[i] : json::Value(); };
    // Position 3, the total, is not read: a cart line works out its total from quantity and price.
    // cart_line splits the unit off the name again.
    lines.append(
        cart_line(held_text(at(0)), held_number(at(1)), held_number(at(2)), held_text(at(4))));
  }
  return lines;
}

qint64 hold_order(db::Connection& conn, const HeldOrder& order) {
  conn.execute(QStringLiteral("INSERT INTO pending_orders (customer_name, price_type, items_json, "
                              "paid_amount, payment_method) VALUES (?, ?, ?, ?, ?)"),
               {order.customer_name, order.price_type, encode_held_lines(order.lines),
                order.paid_amount, order.payment_method});
  // Read straight after the insert, before another insert on this connection could change it.
  const qint64 id = conn.last_insert_rowid();
  conn.commit();
  return id;
}

std::vector<HeldOrderChip> list_held_orders(db::Connection& conn) {
  std::vector<HeldOrderChip> chips;
  const auto rows = conn.execute(QStringLiteral(
      "SELECT id, customer_name, items_json FROM pending_orders ORDER BY created_at ASC"));
  for (const db::Row& row : rows) {
    const auto lines = decode_held_lines(row.text(2));
    // An unreadable order still gets its chip, with a count of 0, so it can be seen and deleted.
    chips.push_back({row.integer(0), row.text(1), lines ? static_cast<int>(lines->size()) : 0});
  }
  return chips;
}

TakenOrder read_held_order(db::Connection& conn, qint64 id) {
  TakenOrder taken;
  const auto row = conn.fetch_one(
      QStringLiteral("SELECT customer_name, price_type, items_json, paid_amount, payment_method "
                     "FROM pending_orders WHERE id = ?"),
      {id});
  // The status starts as Missing, so no row needs no further marking.
  if (!row) return taken;
  const auto lines = decode_held_lines(row->text(2));
  if (!lines) {
    taken.status = TakeStatus::Unreadable;
    return taken;
  }
  taken.status = TakeStatus::Taken;
  taken.order = {row->text(0), row->text(1), *lines, row->real(3), row->text(4)};
  return taken;
}

TakenOrder take_held_order(db::Connection& conn, qint64 id) {
  TakenOrder taken = read_held_order(conn, id);
  if (taken.status != TakeStatus::Taken) return taken;
  // The row went between the read and the delete. The order field is still filled here, so callers
  // must go by the status.
  if (!delete_held_order(conn, id)) taken.status = TakeStatus::Missing;
  return taken;
}

bool delete_held_order(db::Connection& conn, qint64 id) {
  conn.execute(QStringLiteral("DELETE FROM pending_orders WHERE id = ?"), {id});
  // Only a delete that removed exactly one row is committed; otherwise the rollback ends the
  // transaction with nothing changed.
  if (conn.changes() != 1) {
    conn.rollback();
    return false;
  }
  conn.commit();
  return true;
}

}  // namespace pos::sales
