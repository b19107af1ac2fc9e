// Adds to the debt inside the SQL statement, so no earlier read can go stale; a negative amount
// lowers it.
double add_to_debt(db::Connection& conn, const QString& name, double amount) {
  return debt_after(conn, QStringLiteral("UPDATE customers SET debt = debt + ? WHERE name = ?"),
                    {amount, name});
}
