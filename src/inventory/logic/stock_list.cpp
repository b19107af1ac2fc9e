/*
 * Reads products and categories and prepares them for display in the interface language. One
 * joined query feeds list_stock, which passes each row through in_language for its texts and
 * stock_status for its level. The filter's texts come from the same in_language choice, which is
 * why list_stock compares a chosen text with all three stored category names.
 */
#include "inventory/logic/stock_list.h"

#include "core/text.h"

namespace pos::inventory {

namespace {

QString in_language(const QString& base, const QString& en, const QString& fr,
                    const QString& lang) {
  // An empty or NULL translation falls through to the base name, as does a language other than
  // these two.
  if (lang == QLatin1String("en") && !en.isEmpty()) return en;
  if (lang == QLatin1String("fr") && !fr.isEmpty()) return fr;
  return base;
}

}  // namespace

StockStatus stock_status(const QVariant& stock, const QVariant& min_stock) {
  const double s = stock.isNull() ? 0.0 : stock.toDouble();
  const double m = min_stock.isNull() ? 5.0 : min_stock.toDouble();
  // The zero test comes first, so a stock of 0 with a minimum of 0 is out, not low. With a NULL
  // minimum, 5 is low and 6 is available.
  if (s <= 0) return StockStatus::Out;
  if (s <= m) return StockStatus::Low;
  return StockStatus::Available;
}

std::vector<StockRow> list_stock(db::Connection& conn, const QString& search,
                                 const std::optional<QString>& category, const QString& lang) {
  const QString pattern = QLatin1Char('%') + search + QLatin1Char('%');
  QString sql = QStringLiteral(
      "SELECT p.barcode, p.name, c.name, p.stock, p.price, p.min_stock, p.name_en, p.name_fr, "
      "c.name_en, c.name_fr FROM products p LEFT JOIN categories c ON p.category_id = c.id "
      "WHERE (p.name LIKE ? OR p.barcode LIKE ? OR p.name_en LIKE ? OR p.name_fr LIKE ?)");
  db::Params params{pattern, pattern, pattern, pattern};
  if (category) {
    // This appends to the bracketed OR group, so it narrows every LIKE; products without a
    // category drop out. The three values must follow the four patterns in the parameters.
    sql += QStringLiteral(" AND (c.name = ? OR c.name_en = ? OR c.name_fr = ?)");
    params << *category << *category << *category;
  }
  const auto rows = conn.execute(sql, params);
  std::vector<StockRow> out;
  out.reserve(rows.size());
  for (const db::Row& r : rows) {
    StockRow row;
    row.barcode = r.text(0);
    row.name = in_language(r.text(1), r.text(6), r.text(7), lang);
    if (!r.text(2).isEmpty()) row.category = in_language(r.text(2), r.text(8), r.text(9), lang);
    row.stock_text = r.is_null(3) ? QStringLiteral("0") : value_text(r[3]);
    row.price = r.real(4);
    row.status = stock_status(r[3], r[5]);
    out.push_back(std::move(row));
  }
  return out;
}

QStringList get_categories_list(db::Connection& conn, const QString& lang) {
  QStringList out;
  for (const db::Row& r :
       conn.execute(QStringLiteral("SELECT name, name_en, name_fr FROM categories"))) {
    out << in_language(r.text(0), r.text(1), r.text(2), lang);
  }
  return out;
}

}  // namespace pos::inventory
