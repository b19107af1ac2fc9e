#include "customers/logic/periods.h"

namespace pos::customers {

namespace {

QString day_text(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// Monday of the week of `today`.
QDate week_start(const QDate& today) { return today.addDays(-(today.dayOfWeek() - 1)); }

Period span(const QDate& from, const QDate& to) { return {day_text(from), day_text(to)}; }

}  // namespace

Period customers_period(const QString& mode, const QDate& today) {
  if (mode == QLatin1String("today")) return span(today, today);
  if (mode == QLatin1String("yesterday")) return span(today.addDays(-1), today.addDays(-1));
  if (mode == QLatin1String("week")) return span(week_start(today), today);
  if (mode == QLatin1String("month")) return span(QDate(today.year(), today.month(), 1), today);
  return span(QDate(2000, 1, 1), today);
}

QStringList sales_log_period_keys() {
  return {QStringLiteral("crm_filter_all"), QStringLiteral("crm_filter_today"),
          QStringLiteral("crm_filter_yesterday"), QStringLiteral("crm_filter_week"),
          QStringLiteral("crm_filter_month")};
}

Period sales_log_period(const QString& key, const QDate& today) {
  if (key == QLatin1String("crm_filter_all")) return {};
  if (key == QLatin1String("crm_filter_today")) return span(today, today);
  if (key == QLatin1String("crm_filter_yesterday")) {
    return span(today.addDays(-1), today.addDays(-1));
  }
  if (key == QLatin1String("crm_filter_week")) return span(week_start(today), today);
  return span(QDate(today.year(), today.month(), 1), today);
}

}  // namespace pos::customers
