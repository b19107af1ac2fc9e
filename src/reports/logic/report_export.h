#pragma once
// A grouped report as the accountant gets it: the title, the period, the two headings and the
// rows shown, amounts as numbers; written as .xlsx or as CSV.

#include <QDateTime>
#include <QString>

#include "reports/logic/grouped_reports.h"
#include "reports/logic/report_period.h"
#include "sheets/logic/sheet_writer.h"

namespace pos::reports {

struct GroupedReportExport {
  QString title;
  QString period;  // as the page shows it, see period_caption
  QString name_heading;
  QString amount_heading;
  GroupedRows rows;
};

// The filter's caption, or "from - to" for typed days.
QString period_caption(const ReportFilter& filter);

// Title and period on top, then the name and amount headings and one row per group.
sheets::SheetTable export_table(const GroupedReportExport& report, bool right_to_left);

enum class ExportFormat { xlsx, csv };

// "<report id>_<yyyyMMdd_HHmmss>.xlsx" (or ".csv"), in [A-Za-z0-9._-] only.
QString export_file_name(const QString& report_id, const QDateTime& now, ExportFormat format);

// Writes through a temporary file beside `path`; nothing is left when it throws.
void write_grouped_report(const GroupedReportExport& report, bool right_to_left,
                          ExportFormat format, const QString& path);

}  // namespace pos::reports
