  conn.execute(QStringLiteral("UPDATE products SET stock = stock - ?, carton_stock = (stock - ?) / ? "
