#pragma once
// The sales rows made from orders of the online store. Each stores its order number, unique
// among the rows that have one, so an order becomes a sale at most once.

#include <QString>
#include <optional>

#include "core/db.h"

namespace pos::sales {

// A cash sale from a web order, tied to no employee, shift or device.
struct WebOrderSaleRow {
  QString order_number;
  QString customer_name;
  double total = 0;  // also the paid amount
  QString payment_method;
  QString items_detail;
  QString date;
};

// The invoice id already recorded for the order, inside the caller's transaction.
std::optional<qint64> web_order_sale_id(db::Connection& conn, const QString& order_number);
// Inserts the row inside the caller's transaction (unsynced) and returns its id; the unique
// index refuses a second row of the same order.
qint64 insert_web_order_sale(db::Connection& conn, const WebOrderSaleRow& row);

}  // namespace pos::sales
