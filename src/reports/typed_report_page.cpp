/*
 * Stacks the page in its constructor: an optional period bar, the row of report types, then the
 * report frame. Nothing is connected or filled in here; the owner reaches the three parts through
 * the accessors.
 */
#include "reports/typed_report_page.h"

#include <QVBoxLayout>

#include "reports/dashboard_filter_bar.h"
#include "reports/report_colors.h"
#include "reports/report_type_bar.h"
#include "ui/colors.h"
#include "ui/widget_style.h"

namespace pos::reports {

TypedReportPage::TypedReportPage(QWidget* parent, bool is_ltr, std::span<const SubReport> types,
                                 const QString& chosen, int button_width,
                                 const ReportFilter* filter, const QString& today,
                                 const RegisterScale& register_scale)
    : QWidget(parent) {
  setObjectName(QStringLiteral("typed_report_page"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // Without a filter, filter_bar_ stays null, so filter_bar() has to be checked before use, and
  // the type bar moves up to the top edge.
  if (filter) {
    filter_bar_ =
        new DashboardFilterBar(this, is_ltr, filter->current_filter, filter->custom_date_from,
                               filter->custom_date_to, today, register_scale);
    column->addWidget(filter_bar_);
    column->addSpacing(10);
  }
  type_bar_ = new ReportTypeBar(this, is_ltr, types, chosen, button_width, register_scale);
  column->addWidget(type_bar_);
  column->addSpacing(10);

  report_frame_ = new QFrame(this);
  report_frame_->setObjectName(QStringLiteral("table_f"));
  ui_style::style_panel(report_frame_, kReportFill, 15);
  auto* frame_box = new QVBoxLayout(report_frame_);
  frame_box->setContentsMargins(0, 0, 0, 0);
  // The sole stretch in the column: spare height goes to the frame while the bars keep theirs.
  column->addWidget(report_frame_, 1);
  column->addSpacing(10);
}

}  // namespace pos::reports
