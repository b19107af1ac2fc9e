#include "cloud/pulls/customers_to_rename.h"

#include <QSet>
#include <algorithm>

#include "core/customer_names.h"

namespace pos::cloud::pulls {

namespace {

// The ids of the customers told, in ascending order, separated by commas.
const QString kTold = QStringLiteral("customers_told_to_rename");

QStringList told_ids(db::Connection& conn) {
  return stored_setting(conn, kTold)
      .value_or(QVariant())
      .toString()
      .split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// Her id among those told, written with the line that tells her.
void count_as_told(db::Connection& conn, const QString& id) {
  QStringList ids = told_ids(conn);
  if (ids.contains(id)) return;
  ids << id;
  std::sort(ids.begin(), ids.end(),
            [](const QString& a, const QString& b) { return a.toLongLong() < b.toLongLong(); });
  set_setting(conn, kTold, ids.join(QLatin1Char(',')));
}

}  // namespace

void tell_customers_to_rename(PullWriter& w) {
  std::vector<std::pair<QString, QString>> to_tell;  // id, name
  const bool taken = w.record([&] {
    db::Connection& conn = w.conn();
    const QStringList before_ids = told_ids(conn);
    const QSet<QString> told(before_ids.begin(), before_ids.end());
    QStringList still;
    // Every row: a name the match finds now may be older than the match itself.
    for (const db::Row& r :
         conn.execute(QStringLiteral("SELECT id, name FROM customers ORDER BY id"))) {
      if (!reads_as_reserved_customer(r.text(1))) continue;
      const QString id = QString::number(r.integer(0));
      if (told.contains(id))
        still << id;
      else
        to_tell.emplace_back(id, r.text(1));
    }
    // One renamed away is told again once she is back under such a name.
    if (still != before_ids) set_setting(conn, kTold, still.join(QLatin1Char(',')));
  });
  if (!taken) return;
  for (const auto& [id, name] : to_tell)
    w.tell_once_stored(log_text(QStringLiteral("log_customer_to_rename"), {name}),
                       [id = id](db::Connection& conn) { count_as_told(conn, id); });
}

}  // namespace pos::cloud::pulls
