// A stock move that binds its own mark.
bool move_stock(db::Connection& conn, const QString& barcode, double pieces) {
  conn.execute(QStringLiteral("UPDATE products SET stock = stock + ?, is_synced = ? "
                              "WHERE barcode = ?"),
               {pieces, 0, barcode});
  return conn.changes() > 0;
}
