  return {QStringLiteral("stock = COALESCE(stock, 0) + ?, carton_stock = CASE WHEN can_sell_carton "
