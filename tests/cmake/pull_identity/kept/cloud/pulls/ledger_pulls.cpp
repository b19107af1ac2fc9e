// By id as it is, by values one local row each.
void apply(Connection& conn) {
  if (conn.fetch_one(QStringLiteral("SELECT id FROM sales_transactions WHERE remote_id = ?"), {id}))
    return;
  const auto match = first_unclaimed(
      conn,
      QStringLiteral("SELECT id FROM customer_payments WHERE customer_id = ? AND amount IS ? AND "
                     "date IS ? ORDER BY id"),
      {customer, amount, date}, claimed);
  conn.each_row(QStringLiteral("SELECT id, remote_id FROM sales_transactions WHERE remote_id IS "
                               "NOT NULL"),
                {}, visit);
}
