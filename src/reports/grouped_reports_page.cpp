/*
 * Stacks the period bar, a line with the sub-report tabs and two export buttons, and a rounded
 * frame meant to hold the report. It reads and exports nothing itself: a chosen tab or a pressed
 * export button is passed on through sub_report_chosen or export_requested. The period bar's
 * signals are not passed on here, so a listener connects to that bar directly.
 */
#include "reports/grouped_reports_page.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/translator.h"
#include "reports/dashboard_filter_bar.h"
#include "reports/report_colors.h"
#include "reports/report_type_bar.h"
#include "ui/caption.h"
#include "ui/colors.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/widget_style.h"

namespace pos::reports {

namespace {

// Gives both export buttons the same font, height and cursor; the caller adds the object name,
// colours and click handler.
QPushButton* export_button(QWidget* parent, const QString& caption) {
  auto* b = new QPushButton(ui::caption(caption), parent);
  b->setFont(cairo_font(12, true));
  ui_style::hold_height(b, 35);
  b->setMinimumWidth(80);
  b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
  b->setCursor(Qt::PointingHandCursor);
  // A scanner's Enter must never press a report button.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

GroupedReportsPage::GroupedReportsPage(QWidget* parent, bool is_ltr,
                                       const std::array<SubReport, 4>& sub_reports,
                                       const QString& chosen, const ReportFilter& filter,
                                       const QString& today, const RegisterScale& register_scale)
    : QWidget(parent) {
  setObjectName(QStringLiteral("grouped_reports_page"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  filter_bar_ = new DashboardFilterBar(this, is_ltr, filter.current_filter, filter.custom_date_from,
                                       filter.custom_date_to, today, register_scale);
  column->addWidget(filter_bar_);
  column->addSpacing(10);

  auto* tabs = new QHBoxLayout();
  tabs->setDirection(is_ltr ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft);
  tabs->setContentsMargins(0, 0, 0, 0);
  tabs->setSpacing(10);
  // The array type fixes the number of sub-reports at four; chosen names the one to mark.
  type_bar_ = new ReportTypeBar(this, is_ltr, sub_reports, chosen, 110, register_scale);
  connect(type_bar_, &ReportTypeBar::type_chosen, this, &GroupedReportsPage::sub_report_chosen);
  // The stretch gives the tabs the spare width, which keeps the export buttons at the end edge.
  tabs->addWidget(type_bar_, 1);
  // In reading order CSV, then Excel at the end edge.
  csv_btn_ = export_button(this, ic(QStringLiteral("CSV 📄")));
  csv_btn_->setObjectName(QStringLiteral("export_csv"));
  ui_style::style_button(csv_btn_, "#2ecc71", "#27ae60", "white", 8);
  excel_btn_ = export_button(this, ic(QStringLiteral("Excel 📈")));
  excel_btn_->setObjectName(QStringLiteral("export_excel"));
  ui_style::style_button(excel_btn_, "#27ae60", "#1e8449", "white", 8);
  tabs->addWidget(csv_btn_);
  tabs->addWidget(excel_btn_);
  // clicked carries only a checked flag, so each lambda supplies the format that belongs to its
  // button.
  connect(excel_btn_, &QPushButton::clicked, this,
          [this] { emit export_requested(ExportFormat::xlsx); });
  connect(csv_btn_, &QPushButton::clicked, this,
          [this] { emit export_requested(ExportFormat::csv); });
  // The hook may be empty, and the buttons then keep their fixed size. 35 and 12 repeat the height
  // and font size from export_button and must change with them.
  if (register_scale) {
    register_scale(csv_btn_, 35, std::nullopt, 12, true);
    register_scale(excel_btn_, 35, std::nullopt, 12, true);
  }
  column->addLayout(tabs);
  column->addSpacing(10);

  report_frame_ = new QFrame(this);
  report_frame_->setObjectName(QStringLiteral("table_f"));
  ui_style::style_panel(report_frame_, kReportFill, 15);
  // create_grouped_report adds its panel to the parent's layout only if there is one, so a frame
  // without this layout would not size a report placed in it. The margins are zero because
  // GroupedReportPanel brings its own.
  auto* frame_box = new QVBoxLayout(report_frame_);
  frame_box->setContentsMargins(0, 0, 0, 0);
  // The only stretch in the column: extra height goes to the report, while the bar and the tabs
  // keep theirs.
  column->addWidget(report_frame_, 1);
  column->addSpacing(10);
}

// The index goes straight to the type bar, which owns the buttons and decides their order and
// valid range.
QPushButton* GroupedReportsPage::sub_report_button(int index) const {
  return type_bar_->button(index);
}

// Asks the type bar each time instead of keeping a copy here, so the answer cannot drift from the
// tab it marks.
bool GroupedReportsPage::sub_report_active(int index) const { return type_bar_->is_active(index); }

}  // namespace pos::reports
