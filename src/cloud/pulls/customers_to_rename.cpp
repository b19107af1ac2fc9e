#include "cloud/pulls/customers_to_rename.h"

#include <QSet>

#include "core/customer_names.h"

namespace pos::cloud::pulls {

namespace {

// The ids of the customers told, in ascending order, separated by commas.
const QString kTold = QStringLiteral("customers_told_to_rename");

}  // namespace

LogLines tell_customers_to_rename(PullWriter& w) {
  QStringList names;
  const bool taken = w.record([&] {
    db::Connection& conn = w.conn();
    const QString before =
        conn.scalar(QStringLiteral("SELECT value FROM settings WHERE key = ?"), {kTold}).toString();
    const QStringList before_ids = before.split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QSet<QString> told(before_ids.begin(), before_ids.end());
    QStringList now;
    // Every row: a name the match finds now may be older than the match itself.
    for (const db::Row& r :
         conn.execute(QStringLiteral("SELECT id, name FROM customers ORDER BY id"))) {
      if (!reads_as_reserved_customer(r.text(1))) continue;
      const QString id = QString::number(r.integer(0));
      now << id;
      if (!told.contains(id)) names << r.text(1);
    }
    const QString after = now.join(QLatin1Char(','));
    if (after != before) set_setting(conn, kTold, after);
  });
  LogLines out;
  if (!taken) return out;
  for (const QString& name : names)
    out << log_text(QStringLiteral("log_customer_to_rename"), {name});
  return out;
}

}  // namespace pos::cloud::pulls
