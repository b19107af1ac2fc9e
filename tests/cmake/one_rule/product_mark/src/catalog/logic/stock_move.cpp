// Adds pieces to the stock, or lowers it when they are negative, and clears is_synced in the same
// statement.
bool move_stock(db::Connection& conn, const QString& barcode, double pieces) {
  conn.execute(QStringLiteral("UPDATE products SET stock = stock + ?, is_synced = 0 "
                              "WHERE barcode = ?"),
               {pieces, barcode});
  // False when no product has this barcode.
  return conn.changes() > 0;
}
