#pragma once
// The current-stock list: every product with its category and a stock status, narrowed by a
// search text and a category, and the category names the filter offers.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/db.h"

namespace pos::inventory {

enum class StockStatus { Available, Low, Out };

struct StockRow {
  QString barcode;
  QString name;      // in the interface language where a translation exists
  QString category;  // empty: no named category
  QString stock_text;
  double price = 0;
  StockStatus status = StockStatus::Available;
};

// At or below 0 out, at or below the minimum low; a NULL stock counts 0 and a NULL minimum 5,
// as the products list counts them.
StockStatus stock_status(const QVariant& stock, const QVariant& min_stock);

// Products whose name, barcode, English or French name holds the text as typed (LIKE, not
// trimmed), raw materials included, in the database's order. `category`: a category text as
// the filter shows it, matched against any of the category's three names; none for all.
std::vector<StockRow> list_stock(db::Connection& conn, const QString& search,
                                 const std::optional<QString>& category, const QString& lang);

// One text per category in the database's order, in `lang` where a translation exists.
QStringList get_categories_list(db::Connection& conn, const QString& lang);

}  // namespace pos::inventory
