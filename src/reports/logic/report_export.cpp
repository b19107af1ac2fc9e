/*
 * Turns a grouped report into a sheet table and writes it as a workbook or as CSV. Both formats
 * start from the same table, so a change to its layout reaches both. The period line arrives as
 * ready text, made beforehand from the page's filter.
 */
#include "reports/logic/report_export.h"

#include "core/translator.h"

namespace pos::reports {

QString period_caption(const ReportFilter& filter) {
  if (filter.current_filter == QLatin1String(kCustomFilter) && !filter.custom_date_from.isEmpty() &&
      !filter.custom_date_to.isEmpty()) {
    return filter.custom_date_from + QStringLiteral(" - ") + filter.custom_date_to;
  }
  // "custom" with a missing day selects every sale, as "All" does.
  if (filter.current_filter == QLatin1String(kCustomFilter))
    return _(QStringLiteral("crm_filter_all"));
  // The stored filter value is itself the translation key.
  return _(filter.current_filter);
}

sheets::SheetTable export_table(const GroupedReportExport& report, bool right_to_left) {
  sheets::SheetTable table;
  table.sheet_name = report.title;
  table.right_to_left = right_to_left;
  table.title_lines = {report.title, report.period};
  table.headings = {report.name_heading, report.amount_heading};
  for (const GroupedRow& row : report.rows) {
    // Cells follow the order of the headings, and the amount goes in unrounded.
    table.rows.push_back(
        {sheets::SheetCell::of_text(row.label), sheets::SheetCell::of_number(row.amount)});
  }
  return table;
}

QString export_file_name(const QString& report_id, const QDateTime& now, ExportFormat format) {
  // The stamp stops at seconds: two exports of one report and format within the same second get
  // the same name.
  return sheets::safe_file_name(
      report_id + QLatin1Char('_') + now.toString(QStringLiteral("yyyyMMdd_HHmmss")) +
      (format == ExportFormat::xlsx ? QStringLiteral(".xlsx") : QStringLiteral(".csv")));
}

void write_grouped_report(const GroupedReportExport& report, bool right_to_left,
                          ExportFormat format, const QString& path) {
  const sheets::SheetTable table = export_table(report, right_to_left);
  // The writers must use temp, not path, or a failure midway could leave a partial file there.
  sheets::write_replacing(path, [&](const QString& temp) {
    if (format == ExportFormat::xlsx) {
      sheets::write_xlsx(table, temp);
    } else {
      sheets::write_csv(table, temp);
    }
  });
}

}  // namespace pos::reports
