// The one write of a sale's amounts, after their check.
bool write_total(db::Connection& conn, qint64 id, double total) {
  if (!(total >= 0)) return false;
  conn.execute(QStringLiteral("UPDATE sales_transactions SET total_amount = ? WHERE id = ?"),
               {total, id});
  // The debt after the sale only follows.
  conn.execute(QStringLiteral("UPDATE sales_transactions SET customer_debt_after = ? WHERE id = ?"),
               {total, id});
  return true;
}
