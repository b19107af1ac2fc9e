/*
 * Turns a filter key, two typed days and a moment into a SQL condition and its bound values. The
 * key first becomes a Span, then the PeriodForm decides whether full time stamps or whole days are
 * compared. Condition and params are set together in one branch, so placeholders and values match
 * in number and order; callers have to bind params whole and in that order. An empty condition
 * means no restriction, and both where functions rely on that to leave it out.
 */
#include "reports/logic/report_period.h"

#include <QDate>
#include <QRegularExpression>
#include <array>

#include "core/text.h"

namespace pos::reports {

namespace {

enum class Span { all, today, yesterday, week, month, custom };

Span span_of(const QString& filter, const QString& from, const QString& to) {
  const std::array<std::pair<const char*, Span>, 4> quick = {{
      {"crm_filter_today", Span::today},
      {"crm_filter_yesterday", Span::yesterday},
      {"crm_filter_week", Span::week},
      {"crm_filter_month", Span::month},
  }};
  for (const auto& [key, span] : quick) {
    if (filter == QLatin1String(key)) return span;
  }
  // With either day missing this falls through to Span::all, so a half-filled custom filter reads
  // every row instead of binding an empty text.
  if (filter == QLatin1String(kCustomFilter) && !from.isEmpty() && !to.isEmpty()) {
    return Span::custom;
  }
  return Span::all;
}

// The tested expression of each day form; the only texts that reach the statement.
QString day_expression(PeriodForm form) {
  switch (form) {
    case PeriodForm::sale_date:
      return QStringLiteral("date(st.date)");
    case PeriodForm::receipt_date:
      return QStringLiteral("date(pr.date)");
    case PeriodForm::login_date:
      return QStringLiteral("date(login_time)");
    case PeriodForm::row_date:
    case PeriodForm::dashboard:
      break;
  }
  return QStringLiteral("date(date)");
}

QString day_text(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

}  // namespace

QString ReportPeriod::where_clause() const {
  return condition.isEmpty() ? QString() : QStringLiteral("WHERE ") + condition;
}

QString ReportPeriod::where_with(const QString& extra) const {
  // The extra text is joined without parentheses, so it has to be a single test or a chain of
  // ANDs.
  if (condition.isEmpty()) return QStringLiteral("WHERE ") + extra;
  return QStringLiteral("WHERE ") + condition + QStringLiteral(" AND ") + extra;
}

ReportPeriod report_period(const QString& filter, const QString& from, const QString& to,
                           const QDateTime& now, PeriodForm form) {
  ReportPeriod p;
  p.now = now;
  const Span span = span_of(filter, from, to);
  if (span == Span::all) return p;
  const QDate today = now.date();
  // With now at 2024-03-15 10:30, yesterday gives 2024-03-14, week 2024-03-08 and month
  // 2024-03-01. A custom span lands on today here, but its branches bind from and to instead.
  const QDate first_day = span == Span::yesterday ? today.addDays(-1)
                          : span == Span::week    ? today.addDays(-7)
                          : span == Span::month   ? QDate(today.year(), today.month(), 1)
                                                  : today;

  if (form == PeriodForm::dashboard) {
    // Whole time stamps, compared as text: "YYYY-MM-DD HH:MM:SS" orders by time.
    if (span == Span::custom) {
      p.condition = QStringLiteral("date BETWEEN ? AND ?");
      // The end runs to the last second, else rows later on the final day would compare greater
      // than the bare day and drop out.
      p.params = {from + QStringLiteral(" 00:00:00"), to + QStringLiteral(" 23:59:59")};
    } else if (span == Span::yesterday) {
      p.condition = QStringLiteral("date BETWEEN ? AND ?");
      p.params = {day_text(first_day) + QStringLiteral(" 00:00:00"),
                  day_text(first_day) + QStringLiteral(" 23:59:59")};
    } else {
      p.condition = QStringLiteral("date >= ?");
      p.params = {day_text(first_day) + QStringLiteral(" 00:00:00")};
    }
    return p;
  }

  const QString day = day_expression(form);
  if (span == Span::custom) {
    p.condition = day + QStringLiteral(" BETWEEN ? AND ?");
    p.params = {from, to};
  } else if (span == Span::today || span == Span::yesterday) {
    p.condition = day + QStringLiteral(" = ?");
    p.params = {day_text(first_day)};
  } else {
    // No upper bound is set, so rows dated after now count too.
    p.condition = day + QStringLiteral(" >= ?");
    p.params = {day_text(first_day)};
  }
  return p;
}

ReportPeriod report_period(const ReportFilter& filter, const QDateTime& now, PeriodForm form) {
  return report_period(filter.current_filter, filter.custom_date_from, filter.custom_date_to, now,
                       form);
}

std::optional<QString> custom_date_text(const QString& typed) {
  const QString text = to_ascii_digits(typed.trimmed());
  if (text.isEmpty()) return QString();
  static const QRegularExpression shape(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
  if (!shape.match(text).hasMatch()) return std::nullopt;
  // The shape alone would let 2024-02-30 through; parsing rejects it.
  if (!QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid()) return std::nullopt;
  return text;
}

}  // namespace pos::reports
