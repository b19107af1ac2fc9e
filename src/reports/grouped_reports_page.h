#pragma once
// The sales and the purchases report pages: the period bar, the row of sub-reports with the
// Excel and CSV buttons, and the frame the chosen sub-report draws into.

#include <QFrame>
#include <QString>
#include <vector>

#include "reports/logic/report_export.h"
#include "reports/logic/report_period.h"
#include "reports/report_tab_bar.h"
#include "reports/report_type_bar.h"

class QPushButton;
class QVBoxLayout;

namespace pos::reports {

class DashboardFilterBar;

inline constexpr std::array<SubReport, 4> kSalesSubReports = {{
    {"invoices", "rpt_by_customer"},
    {"items", "rpt_by_product"},
    {"categories", "rpt_by_category"},
    {"payment_methods", "rpt_by_payment_method"},
}};
inline constexpr std::array<SubReport, 4> kPurchaseSubReports = {{
    {"purchase_supplier", "rpt_by_supplier"},
    {"purchase_items", "rpt_by_product"},
    {"purchase_categories", "rpt_by_category"},
    {"purchase_payment_status", "rpt_by_payment_status"},
}};

class GroupedReportsPage : public QWidget {
  Q_OBJECT

 public:
  GroupedReportsPage(QWidget* parent, bool is_ltr, const std::array<SubReport, 4>& sub_reports,
                     const QString& chosen, const ReportFilter& filter, const QString& today,
                     const RegisterScale& register_scale);

  DashboardFilterBar* filter_bar() const { return filter_bar_; }
  // The frame the sub-report draws into.
  QFrame* report_frame() const { return report_frame_; }
  QPushButton* sub_report_button(int index) const;
  bool sub_report_active(int index) const;
  QPushButton* excel_button() const { return excel_btn_; }
  QPushButton* csv_button() const { return csv_btn_; }

 signals:
  void sub_report_chosen(const QString& value);
  void export_requested(pos::reports::ExportFormat format);

 private:
  DashboardFilterBar* filter_bar_ = nullptr;
  QFrame* report_frame_ = nullptr;
  ReportTypeBar* type_bar_ = nullptr;
  QPushButton* excel_btn_ = nullptr;
  QPushButton* csv_btn_ = nullptr;
};

}  // namespace pos::reports
