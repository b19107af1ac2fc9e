#include "sales/logic/remote_sales.h"

#include "core/customer_names.h"

namespace pos::sales {

bool link_remote_sale(db::Connection& conn, qint64 id, const QVariant& remote_id,
                      bool only_unlinked) {
  conn.execute(only_unlinked ? QStringLiteral("UPDATE sales_transactions SET remote_id = ? WHERE "
                                              "id = ? AND remote_id IS NULL")
                             : QStringLiteral("UPDATE sales_transactions SET remote_id = ? WHERE "
                                              "id = ?"),
               {remote_id, id});
  return conn.changes() > 0;
}

bool follow_remote_customer(db::Connection& conn, qint64 id, const QString& customer_name) {
  // A sale of a customer never moves onto the cash, online-store or walk-in name.
  if (customer_name.isEmpty() || is_reserved_customer_name(customer_name)) return false;
  conn.execute(
      QStringLiteral("UPDATE sales_transactions SET customer_name = ? WHERE id = ? AND is_synced = "
                     "1 AND customer_name IS NOT ? AND EXISTS (SELECT 1 FROM customers WHERE name "
                     "= ?) AND NOT EXISTS (SELECT 1 FROM customers c WHERE c.name = "
                     "sales_transactions.customer_name AND (c.is_synced = 0 OR c.is_synced IS "
                     "NULL))"),
      {customer_name, id, customer_name, customer_name});
  return conn.changes() > 0;
}

void insert_remote_sale(db::Connection& conn, const RemoteSaleRow& row) {
  conn.execute(QStringLiteral("INSERT INTO sales_transactions (customer_name, total_amount, "
                              "paid_amount, remaining_debt, payment_method, items_detail, date, "
                              "due_date, remote_id, is_synced) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                              "1)"),
               {row.customer_name, row.total_amount, row.paid_amount, row.remaining_debt,
                row.payment_method, row.items_detail, row.date, row.due_date, row.remote_id});
}

bool delete_synced_sale(db::Connection& conn, qint64 id) {
  conn.execute(QStringLiteral("DELETE FROM sales_transactions WHERE id = ? AND is_synced = 1"),
               {id});
  return conn.changes() > 0;
}

}  // namespace pos::sales
