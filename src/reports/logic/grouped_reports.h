#pragma once
// The grouped reports of the sales and purchases pages: one (label, amount) row per customer,
// payment method, product, category, supplier or payment status of a period, largest first.
// Only reads; safe on a worker thread with a connection of its own. Amounts are gross: returns
// have a report of their own.

#include <QJsonObject>
#include <QString>
#include <optional>
#include <vector>

#include "core/db.h"
#include "reports/logic/report_period.h"

namespace pos::reports {

// One row of a grouped report; a NULL sum counts as 0.
struct GroupedRow {
  QString label;
  double amount = 0;
  bool operator==(const GroupedRow&) const = default;
};
using GroupedRows = std::vector<GroupedRow>;

// Largest amount first; equal amounts keep their order.
void sort_by_amount(GroupedRows& rows);

// The stored payment method in the interface language: "Unspecified" when empty, the text of
// cash / card / credit when the label reads as one of them in any language, else as stored.
QString payment_method_label(const QString& stored);

// The customer of a sale as the reports tell customers apart: her name as stored, a sale without
// one the cash customer's. Never her shown name: two customers may show alike in a language (one
// stored as "Cash Customer" and the cash customer on English screens), and each keeps her row.
QString customer_identity(const QString& stored_name);
// A customer's row label: a built-in customer's name in the interface language, any other as
// stored, and one stored under a name a built-in customer shows marked to be renamed, as the
// customers list marks her. The rows of two customers that show alike stay two, and read apart.
QString customer_label(const QString& stored_name);

// The sales reports take a period of form sale_date, the purchase reports one of receipt_date.
GroupedRows sales_by_customer(db::Connection& conn, const ReportPeriod& period);
GroupedRows sales_by_payment_method(db::Connection& conn, const ReportPeriod& period);
GroupedRows sales_by_product(db::Connection& conn, const ReportPeriod& period);
GroupedRows sales_by_category(db::Connection& conn, const ReportPeriod& period);
GroupedRows purchases_by_supplier(db::Connection& conn, const ReportPeriod& period);
// Always two rows: paid, then still owed.
GroupedRows purchases_by_payment_status(db::Connection& conn, const ReportPeriod& period);
GroupedRows purchases_by_product(db::Connection& conn, const ReportPeriod& period);
GroupedRows purchases_by_category(db::Connection& conn, const ReportPeriod& period);

// The value of one purchase line: its `total` (else `line_total`) when present and not null,
// else quantity (`qty`, else `quantity`) times `cost`. nullopt when a number it reads is not
// one; quantity and cost are read first, so a bad one fails even a line with a total.
std::optional<double> _parse_purchase_item_total(const QJsonObject& it);

}  // namespace pos::reports
