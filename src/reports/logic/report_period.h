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

// The filter as the reports screen holds it: the caption of a quick-filter key in the current
// language ("All", "Today", ...) or "custom", and the two typed days.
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
  // For the day forms: the tested day expression and the first and last day let through, each
  // empty when the period has none (every row, or no last day: up to today and beyond).
  QString day;
  QString first_day;
  QString last_day;

  // "" or "WHERE <condition>".
  QString where_clause() const;
  // The condition joined with a further one ("WHERE a AND b", or "WHERE b" alone).
  QString where_with(const QString& extra) const;
};

// The period of the filter at `now`: today, yesterday, week (eight calendar days up to today),
// month, or the custom days when both are non-empty; anything else selects every row.
ReportPeriod report_period(const QString& filter, const QString& from, const QString& to,
                           const QDateTime& now, PeriodForm form);
ReportPeriod report_period(const ReportFilter& filter, const QDateTime& now, PeriodForm form);

// The period as up to `count` consecutive runs of whole days that together let through exactly
// its rows, for reading the runs at once on separate connections; one run holding the period
// itself when it has no first day or spans a single day. A period without a last day runs up to
// today, the last run staying open.
std::vector<ReportPeriod> day_runs(const ReportPeriod& period, int count);

// A typed custom day as it is stored: white space trimmed and Arabic-Indic digits made ASCII.
// The empty text stays empty (the period then selects every row); a text that is not a real
// "YYYY-MM-DD" day gives nullopt.
std::optional<QString> custom_date_text(const QString& typed);

}  // namespace pos::reports
