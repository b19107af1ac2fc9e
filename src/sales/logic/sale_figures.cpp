#include "sales/logic/sale_figures.h"

#include <QStringList>

#include "sales/logic/remote_sales.h"

namespace pos::sales {

bool write_sale_figures(db::Connection& conn, qint64 id, const SaleFigures& figures,
                        FiguresFrom from) {
  QStringList sets, differs;
  db::Params params, differs_params;
  const std::pair<const char*, const std::optional<QVariant>*> columns[] = {
      {"total_amount", &figures.total_amount},     {"paid_amount", &figures.paid_amount},
      {"remaining_debt", &figures.remaining_debt}, {"items_detail", &figures.items_detail},
      {"payment_method", &figures.payment_method}, {"due_date", &figures.due_date}};
  for (const auto& [column, value] : columns) {
    if (!*value) continue;
    sets << QLatin1String(column) + QStringLiteral(" = ?");
    params << **value;
    differs << QLatin1String(column) + QStringLiteral(" IS NOT ?");
    differs_params << **value;
  }
  if (sets.isEmpty()) return false;
  if (figures.remaining_debt) {
    // The right-hand side reads the row as it was.
    sets << QStringLiteral(
        "customer_debt_after = CASE WHEN customer_debt_after IS NULL THEN NULL ELSE "
        "customer_debt_after + (COALESCE(?, 0) - COALESCE(remaining_debt, 0)) END");
    params << *figures.remaining_debt;
  }
  QString where = QStringLiteral(" WHERE id = ?");
  params << id;
  if (from == FiguresFrom::correction) {
    sets << QStringLiteral("is_synced = 0");
  } else {
    where += QStringLiteral(" AND ") + kSyncedSale + QStringLiteral(" AND (") +
             differs.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    params << differs_params;
  }
  conn.execute(
      QStringLiteral("UPDATE sales_transactions SET ") + sets.join(QStringLiteral(", ")) + where,
      params);
  return conn.changes() > 0;
}

}  // namespace pos::sales
