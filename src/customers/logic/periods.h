#pragma once
// The quick periods of the customers list and the sales log as the two dates of their entries.

#include <QDate>
#include <QString>
#include <QStringList>

namespace pos::customers {

// "%Y-%m-%d" texts; both empty: no date bound.
struct Period {
  QString from;
  QString to;
  bool operator==(const Period&) const = default;
};

// The customers list's modes "today", "yesterday", "week" (from Monday), "month"; any other
// mode is "all": 2000-01-01 to today, still a date range.
Period customers_period(const QString& mode, const QDate& today);

// The sales log's quick-period keys, in the order of their buttons.
QStringList sales_log_period_keys();
// The sales log's period of a quick-period key: "crm_filter_all" gives no dates; any other text
// is taken as the month.
Period sales_log_period(const QString& key, const QDate& today);

}  // namespace pos::customers
