/*
 * Repairs of stored data that are meant to succeed once, each remembered by its own key in
 * settings. A repair returns at once when its key exists; otherwise it opens a savepoint, changes
 * the rows, writes the key and releases the savepoint, in that order, so that the key and the
 * changes belong together. An exception during the work is printed and ends the repair with the
 * key unwritten and the savepoint unreleased, so a later call tries again.
 */
#include "core/repairs.h"

#include <QDate>
#include <QStringList>
#include <algorithm>
#include <exception>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>

#include "core/activity_log.h"
#include "core/db.h"
#include "core/device_id.h"
#include "core/schema_steps.h"
#include "core/text.h"

namespace pos {

namespace {

// Gaps of 7200 or 14400 seconds mark a copy; 7201 does not.
constexpr qint64 kCopyStepSeconds = 2 * 60 * 60;

// The key's presence alone counts, whatever value is stored under it.
bool flag_exists(db::Connection& conn, const QString& key) {
  return stored_setting(conn, key).has_value();
}

void write_flag(db::Connection& conn, const QString& key) {
  conn.execute(QStringLiteral("INSERT OR REPLACE INTO settings (key, value) VALUES (?, '1')"),
               {key});
}

// Seconds since an arbitrary epoch for exactly "yyyy-MM-dd HH:mm:ss"; no time zone is involved,
// so the gaps are plain wall-clock differences.
std::optional<qint64> stamp_seconds(const QVariant& value) {
  if (value.typeId() != QMetaType::QString) return std::nullopt;
  const QString s = value.toString();
  if (s.size() != 19) return std::nullopt;
  for (int i = 0; i < 19; ++i) {
    const QChar c = s[i];
    const bool ok = (i == 4 || i == 7)     ? c == QLatin1Char('-')
                    : i == 10              ? c == QLatin1Char(' ')
                    : (i == 13 || i == 16) ? c == QLatin1Char(':')
                                           : (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    if (!ok) return std::nullopt;
  }
  // Each position was checked to be a digit above, so these conversions cannot fail.
  const auto num = [&s](int from, int len) { return s.mid(from, len).toInt(); };
  const QDate date(num(0, 4), num(5, 2), num(8, 2));
  const int h = num(11, 2), m = num(14, 2), sec = num(17, 2);
  // The digits can still name no real moment: February 30, hour 24 and second 60 are refused here.
  if (!date.isValid() || h > 23 || m > 59 || sec > 59) return std::nullopt;
  // Counting from the day number lets gaps cross midnight: 22:30 and 00:30 the next day are 7200
  // seconds apart.
  return date.toJulianDay() * 86400 + h * 3600 + m * 60 + sec;
}

// Values compare as the database holds them: 100 equals 100.0, NULL equals only NULL, and a
// number never equals a text.
QString value_key(const QVariant& v) {
  // The leading letter keeps the kinds apart: the number 100 becomes "R100" and the text "100"
  // becomes "T100", so they land in different groups.
  if (!v.isValid() || v.isNull()) return QStringLiteral("N");
  switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double:
      return QStringLiteral("R") + number_text(v.toDouble());
    case QMetaType::QByteArray:
      return QStringLiteral("B") + QString::fromLatin1(v.toByteArray().toHex());
    default:
      return QStringLiteral("T") + v.toString();
  }
}

QString removed_rows_details(const std::vector<const ExpenseRecord*>& removed) {
  QStringList items;
  for (const ExpenseRecord* r : removed) {
    const QString amount = r->amount.typeId() == QMetaType::QString
                               ? r->amount.toString()
                               : number_text(r->amount.toDouble());
    items << QStringLiteral("#%1 %2 (%3) %4")
                 .arg(QString::number(r->id), r->title.toString(), amount, r->date.toString());
  }
  return QStringLiteral("حذف %1 من المصروفات المكررة (خطأ إزاحة التاريخ): %2")
      .arg(QString::number(removed.size()), items.join(QStringLiteral("، ")));
}

// Each title appears once, in the order of its first removed row.
QString removed_rows_titles(const std::vector<const ExpenseRecord*>& removed) {
  QStringList titles;
  for (const ExpenseRecord* r : removed) {
    const QString t = r->title.toString();
    if (!titles.contains(t)) titles << t;
  }
  return titles.join(QStringLiteral("، "));
}

// Deletes in batches of at most db::kKeysPerStatement ids, because each id takes a bound parameter
// of its own; an empty list runs no statement.
void delete_expenses(db::Connection& conn, const std::vector<qint64>& ids) {
  const size_t batch = db::kKeysPerStatement;
  for (size_t from = 0; from < ids.size(); from += batch) {
    const size_t n = std::min(batch, ids.size() - from);
    db::Params params;
    for (size_t i = 0; i < n; ++i) params << ids[from + i];
    conn.execute(QStringLiteral("DELETE FROM expenses WHERE id IN (%1)")
                     .arg(db::placeholders(params.size())),
                 params);
  }
}

void print_error(const char* repair, const std::exception& e) {
  schema::print_line(QStringLiteral("Error in %1: %2")
                         .arg(QString::fromUtf8(repair), QString::fromUtf8(e.what())));
}

}  // namespace

// Groups the rows by title, amount and note, then walks each group in time order and compares
// every row with the latest one kept. A row later by a whole number of two-hour steps is a copy;
// any other row is kept and becomes the new reference. With rows at 10:00, 12:00, 14:00 and 15:00,
// the second and third are copies of the first, and 15:00, five hours after it, is kept.
std::vector<qint64> _find_duplicate_expense_ids(const std::vector<ExpenseRecord>& rows) {
  struct Dated {
    qint64 seconds;
    qint64 id;
  };
  std::map<std::tuple<QString, QString, QString>, std::vector<Dated>> groups;
  for (const ExpenseRecord& r : rows) {
    const auto seconds = stamp_seconds(r.date);
    // A row whose date is not in the exact form is left out of the comparison, so it is never
    // reported as a copy.
    if (!seconds) continue;
    groups[{value_key(r.title), value_key(r.amount), value_key(r.note)}].push_back(
        {*seconds, r.id});
  }
  std::vector<qint64> copies;
  for (auto& [key, group] : groups) {
    // Ascending order keeps every gap at zero or more, and the stable sort leaves rows with equal
    // stamps in the order they were given.
    std::stable_sort(group.begin(), group.end(),
                     [](const Dated& a, const Dated& b) { return a.seconds < b.seconds; });
    qint64 reference = group.front().seconds;
    for (size_t i = 1; i < group.size(); ++i) {
      const qint64 gap = group[i].seconds - reference;
      // Rows with the same stamp have a gap of zero and are both kept. After a copy the reference
      // stays where it was, so the next gap is still measured from the kept row.
      if (gap > 0 && gap % kCopyStepSeconds == 0) {
        copies.push_back(group[i].id);
      } else {
        reference = group[i].seconds;
      }
    }
  }
  return copies;
}

// Removes the copied expenses and logs them through the same connection, so the deletion, its log
// row and the flag share one savepoint. When no copy is found, only the flag is written.
void _cleanup_duplicate_expenses_once(db::Connection& conn) {
  const QString flag = QStringLiteral("duplicate_expenses_cleanup_done");
  if (flag_exists(conn, flag)) return;
  db::Savepoint savepoint(conn, QStringLiteral("one_time_repair"));
  size_t removed_count = 0;
  try {
    std::vector<ExpenseRecord> records;
    for (const db::Row& row :
         conn.execute(QStringLiteral("SELECT id, title, amount, note, date FROM expenses"))) {
      records.push_back({row.integer(0), row[1], row[2], row[3], row[4]});
    }
    const std::vector<qint64> ids = _find_duplicate_expense_ids(records);
    if (!ids.empty()) {
      delete_expenses(conn, ids);
      std::unordered_map<qint64, const ExpenseRecord*> by_id;
      // These pointers lead into records, which must not grow or be reordered until the log row is
      // written.
      for (const ExpenseRecord& r : records) by_id.emplace(r.id, &r);
      std::vector<const ExpenseRecord*> removed;
      for (qint64 id : ids) removed.push_back(by_id.at(id));
      // The ids arrive group by group, so they are sorted to list the removed rows by id in the
      // log.
      std::sort(removed.begin(), removed.end(),
                [](const ExpenseRecord* a, const ExpenseRecord* b) { return a->id < b->id; });
      // The log row names the sync columns, which an old activity_log may still lack.
      schema::add_activity_log_sync_columns(conn);
      log_activity(QStringLiteral("النظام"), QStringLiteral("حذف"), QStringLiteral("مصروف"),
                   removed_rows_titles(removed), removed_rows_details(removed), &conn);
      removed_count = ids.size();
    }
  } catch (const std::exception& e) {
    print_error("_cleanup_duplicate_expenses_once", e);
    return;
  }
  // This stands outside the try block, so a failure to write the flag reaches the caller instead
  // of being printed.
  write_flag(conn, flag);
  savepoint.release();
  // Reported only after the release, so the count never announces a removal that was not kept.
  if (removed_count > 0) {
    schema::print_line(
        QStringLiteral("[cleanup] Removed %1 duplicate expense rows (date-shift bug)")
            .arg(removed_count));
  }
}

// Copies each customer's present debt into their latest sale when that sale stores 0. For a
// customer owing 300 with sales 5 and 9, sale 9 gets 300 and sale 5 stays as it is; if sale 9
// already holds another value, neither changes.
void _backfill_customer_debt_after_once(db::Connection& conn) {
  const QString flag = QStringLiteral("customer_debt_after_backfill_done");
  if (flag_exists(conn, flag)) return;
  db::Savepoint savepoint(conn, QStringLiteral("one_time_repair"));
  try {
    // Only the latest sale (by id) of each customer: no later sale has changed the debt since.
    const auto rows = conn.execute(
        QStringLiteral("SELECT s.id, c.debt FROM sales_transactions s "
                       "JOIN (SELECT customer_name, MAX(id) AS id FROM sales_transactions "
                       "GROUP BY customer_name) latest ON latest.id = s.id "
                       "JOIN customers c ON c.name = s.customer_name "
                       "WHERE s.customer_debt_after = 0"));
    const QString update =
        QStringLiteral("UPDATE sales_transactions SET customer_debt_after = ? WHERE id = ?");
    for (const db::Row& row : rows) conn.execute(update, {row.real(1, 0.0), row[0]});
  } catch (const std::exception& e) {
    print_error("_backfill_customer_debt_after_once", e);
    return;
  }
  write_flag(conn, flag);
  savepoint.release();
}

// Leaves the work on activity_log to backfill_service_keys and adds the flag, the savepoint and
// the error report around it.
void _key_activity_log_once(db::Connection& conn) {
  const QString flag = QStringLiteral("activity_log_service_keys_done");
  if (flag_exists(conn, flag)) return;
  db::Savepoint savepoint(conn, QStringLiteral("one_time_repair"));
  try {
    backfill_service_keys(conn, ServiceTable::ActivityLog);
  } catch (const std::exception& e) {
    print_error("_key_activity_log_once", e);
    return;
  }
  write_flag(conn, flag);
  savepoint.release();
}

}  // namespace pos
