#pragma once
// One figure per employee for a period: sales (net of the period's returns), sale invoices,
// purchase invoices, hours worked, or profit (net of returns). Sales without a known employee
// form one "Unspecified" row; employees sharing a name stay separate rows. Only reads.

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

#include "core/db.h"
#include "reports/logic/grouped_reports.h"
#include "reports/logic/report_period.h"

namespace pos::reports {

enum class StaffFigure { sales, time, profit, sale_invoices, purchase_invoices };

// The stored page choice ("sales", "time", "profit", "sale_invoices", "purchase_invoices").
std::optional<StaffFigure> staff_figure(const QString& value);

// The period of a figure: the day of the sale, the ledger row, or the login.
ReportPeriod staff_period(const ReportFilter& filter, const QDateTime& now, StaffFigure figure);

// Rows largest first; equal values keep the order the employees were first met in. Hours count
// from login to logout; a session never logged out counts until the same employee's next
// login, and only the latest one until the period's `now`. Throws on a failed read.
GroupedRows staff_rows(db::Connection& conn, const ReportPeriod& period, StaffFigure figure);

// How the table shows a value: counts as whole numbers, hours with one decimal and the unit;
// empty for the amounts (the table's own amount format).
std::function<QString(double)> staff_formatter(StaffFigure figure);

}  // namespace pos::reports
