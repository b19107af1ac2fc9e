#pragma once
// The report date filter shared by every report of the reports screen, and the SQL condition
// each report draws from it. Bounds always travel as parameters; the tested column comes from
// the fixed list below.

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

#include "core/db.h"

namespace pos::reports {

// The marker stored in the filter after a search over typed dates; never translated.
inline constexpr const char* kCustomFilter = "custom";

// The filter as the reports screen holds it: the key of a quick filter ("crm_filter_all",
// "crm_filter_today", ...) or "custom", and the two typed days. What a button shows never
// decides the period.
struct ReportFilter {
  QString current_filter;
  QString custom_date_from;
  QString custom_date_to;
};

// What the condition tests.
enum class PeriodForm {
  dashboard,     // the full time stamp: date >= ? / date BETWEEN ? AND ?
  sale_date,     // date(st.date)
  receipt_date,  // date(pr.date)
  row_date,      // date(date)
  login_date,    // date(login_time)
};

// One report's condition, read once when the report starts.
struct ReportPeriod {
  QString condition;  // without "WHERE"; empty: every row
  db::Params params;
  QDateTime now;  // the moment the period was read

  // "" or "WHERE <condition>".
  QString where_clause() const;
  // The condition joined with a further one ("WHERE a AND b", or "WHERE b" alone).
  QString where_with(const QString& extra) const;
};

// The period of the filter at `now`: today, yesterday, week (eight calendar days up to today),
// month, or the custom days when both are non-empty; any other text (the key of "All") selects
// every row.
ReportPeriod report_period(const QString& filter, const QString& from, const QString& to,
                           const QDateTime& now, PeriodForm form);
ReportPeriod report_period(const ReportFilter& filter, const QDateTime& now, PeriodForm form);

// A typed custom day as it is stored: white space trimmed and Arabic-Indic digits made ASCII.
// The empty text stays empty (the period then selects every row); a text that is not a real
// "YYYY-MM-DD" day gives nullopt.
std::optional<QString> custom_date_text(const QString& typed);

}  // namespace pos::reports
