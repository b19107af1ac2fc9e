#pragma once
// Gross profit of the sales of a period, by customer, product or category, net of the returns
// dated in the period. A line's profit is its total less its quantity times its product's
// current cost (line_profit.h). Only reads; safe on a worker thread.

#include <QString>
#include <functional>
#include <optional>
#include <string_view>

#include "core/db.h"
#include "reports/logic/grouped_reports.h"
#include "reports/logic/report_period.h"

namespace pos::reports {

enum class ProfitGrouping { customer, product, category };

// The stored page choice ("customer", "product", "category"); nullopt for anything else.
std::optional<ProfitGrouping> profit_grouping(const QString& value);

// The period of the profit figures: the day of a sale's or a return's `date`.
ReportPeriod profit_period(const ReportFilter& filter, const QDateTime& now);

// Groups largest first; equal totals keep the order they were first met in (sales, then the
// returns). Labels are in the interface language; customers are told apart by customer_identity,
// a sale without customer is the cash customer, a product without category "No Category". Throws
// on a failed read.
GroupedRows profit_rows(db::Connection& conn, const ReportPeriod& period, ProfitGrouping grouping);

// One return of a period as the profit and staff figures subtract it: the returned total and the
// returned profit, with the sale's customer and seller (none when the sale is gone or when they
// were not asked for). The texts are UTF-8, valid during the visit.
struct PeriodReturn {
  std::string_view product_name;
  double quantity = 0;
  double total = 0;
  std::string_view customer_name;
  std::optional<qint64> employee_id;
};
// The returns of a period in date order; `with_sale` joins each to its sale.
void each_period_return(db::Connection& conn, const ReportPeriod& period, bool with_sale,
                        const std::function<void(const PeriodReturn&)>& visit);

}  // namespace pos::reports
