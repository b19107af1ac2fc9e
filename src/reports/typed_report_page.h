#pragma once
// The profit, staff and inventory pages: the period bar (not on the inventory page), the row of
// report types, and the frame the grouped report of the chosen type draws into.

#include <QFrame>
#include <QString>
#include <array>
#include <span>

#include "reports/logic/report_period.h"
#include "reports/report_tab_bar.h"
#include "reports/report_type_bar.h"

namespace pos::reports {

class DashboardFilterBar;
class ReportTypeBar;

// The types of each page, in button order.
inline constexpr std::array<SubReport, 3> kProfitTypes = {{
    {"customer", "rpt_by_customer"},
    {"product", "rpt_by_product"},
    {"category", "rpt_by_category"},
}};
inline constexpr std::array<SubReport, 5> kStaffTypes = {{
    {"sales", "rpt_by_sales_tab"},
    {"time", "rpt_by_time_tab"},
    {"profit", "rpt_by_profit_tab"},
    {"sale_invoices", "rpt_by_sale_invoices_tab"},
    {"purchase_invoices", "rpt_by_purchase_invoices_tab"},
}};
inline constexpr std::array<SubReport, 2> kInventoryTypes = {{
    {"purchase", "rpt_by_purchase_value_tab"},
    {"sale", "rpt_by_sale_value_tab"},
}};

class TypedReportPage : public QWidget {
  Q_OBJECT

 public:
  // `filter` null: the page has no period bar.
  TypedReportPage(QWidget* parent, bool is_ltr, std::span<const SubReport> types,
                  const QString& chosen, int button_width, const ReportFilter* filter,
                  const QString& today, const RegisterScale& register_scale);

  DashboardFilterBar* filter_bar() const { return filter_bar_; }
  ReportTypeBar* type_bar() const { return type_bar_; }
  QFrame* report_frame() const { return report_frame_; }

 private:
  DashboardFilterBar* filter_bar_ = nullptr;
  ReportTypeBar* type_bar_ = nullptr;
  QFrame* report_frame_ = nullptr;
};

}  // namespace pos::reports
