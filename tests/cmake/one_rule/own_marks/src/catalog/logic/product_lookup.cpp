/*
 * Builds a product-name query with one placeholder per barcode: n = 3 gives IN (?,?,?).
 */
#include "catalog/logic/product_lookup.h"

QString by_barcodes(qsizetype n) {
  QString sql = QStringLiteral("SELECT name FROM products WHERE barcode IN (?");
  // Starts at 1 because the text above already holds the first mark.
  for (qsizetype i = 1; i < n; ++i) sql += QLatin1String(",?");
  return sql + QLatin1Char(')');
}
