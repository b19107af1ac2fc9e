#include "reports/logic/inventory_report.h"

#include "reports/logic/product_labels.h"

namespace pos::reports {

std::optional<InventoryValuation> inventory_valuation(const QString& value) {
  if (value == QLatin1String("purchase")) return InventoryValuation::purchase;
  if (value == QLatin1String("sale")) return InventoryValuation::sale;
  return std::nullopt;
}

GroupedRows inventory_rows(db::Connection& conn, InventoryValuation valuation) {
  const auto products = conn.execute(
      QStringLiteral("SELECT name, stock, cost, price, name_en, name_fr FROM products"));
  // Every product's names are known before the first row is labelled: two products of one name
  // both show the first one's translation.
  ProductLabels labels;
  auto opt = [](const db::Row& p, int i) {
    return p.is_null(i) ? std::optional<QString>() : std::optional<QString>(p.text(i));
  };
  for (const db::Row& p : products) labels.add(p.text(0), opt(p, 4), opt(p, 5));
  const int unit_column = valuation == InventoryValuation::purchase ? 2 : 3;
  GroupedRows rows;
  rows.reserve(products.size());
  for (const db::Row& p : products) {
    rows.push_back({labels.label(p.text(0)), p.real(1, 0.0) * p.real(unit_column, 0.0)});
  }
  sort_by_amount(rows);
  return rows;
}

}  // namespace pos::reports
