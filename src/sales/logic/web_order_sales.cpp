/*
 * Finds and inserts the sales row of an online order on the caller's connection, and leaves the
 * commit to the caller.
 */
#include "sales/logic/web_order_sales.h"

#include "core/device_id.h"

namespace pos::sales {

std::optional<qint64> web_order_sale_id(db::Connection& conn, const QString& order_number) {
  const auto rows = conn.execute(
      QStringLiteral("SELECT id FROM sales_transactions WHERE web_order_number = ? LIMIT 1"),
      {order_number});
  if (rows.empty()) return std::nullopt;
  return rows.front()[0].toLongLong();
}

qint64 insert_web_order_sale(db::Connection& conn, const WebOrderSaleRow& row) {
  // The total is bound twice, as the amount and as the paid amount, which agrees with the fixed
  // debt of 0: an order of 120 stores 120, 120 and 0.
  conn.execute(
      QStringLiteral("INSERT INTO sales_transactions (customer_name, total_amount, paid_amount, "
                     "remaining_debt, payment_method, items_detail, date, due_date, is_synced, "
                     "web_order_number) VALUES (?, ?, ?, 0, ?, ?, ?, NULL, 0, ?)"),
      {row.customer_name, row.total, row.total, row.payment_method, row.items_detail, row.date,
       row.order_number});
  const qint64 id = conn.last_insert_rowid();
  stamp_service_key(conn, ServiceTable::SalesTransactions, id);
  return id;
}

}  // namespace pos::sales
