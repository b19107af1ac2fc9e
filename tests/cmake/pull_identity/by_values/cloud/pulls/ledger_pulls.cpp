// An "already known" test by values: the first row alike takes the record.
void apply(Connection& conn) {
  if (conn.fetch_one(QStringLiteral("SELECT 1 FROM customer_payments cp JOIN customers c ON "
                                    "c.id = cp.customer_id WHERE c.name = ? AND cp.amount = ? "
                                    "AND cp.date = ? LIMIT 1"),
                     {name, amount, date}))
    return;
}
