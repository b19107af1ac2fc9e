// A return that lowers the sale's figures with a statement of its own.
void lower_sale(db::Connection& conn, qint64 id, double back) {
  conn.execute(QStringLiteral("UPDATE sales_transactions SET items_detail = items_detail, "
                              "remaining_debt = MAX(0, remaining_debt - ?) WHERE id = ?"),
               {back, id});
}
