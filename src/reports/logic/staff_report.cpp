/*
 * Adds up one figure per employee over a period and returns the sums as sorted rows. staff_rows
 * picks the reading for the figure, and each reading feeds EmployeeSums::add with an id and a
 * signed value, so sales and their returns may arrive in separate passes and still meet in one
 * row. The period has to come from staff_period with the same figure, because hours test
 * login_time while the other figures test the date column. Names are resolved only in
 * EmployeeSums; the readings deal in ids.
 */
#include "reports/logic/staff_report.h"

#include <QHash>
#include <algorithm>
#include <map>
#include <vector>

#include "core/display_translation.h"
#include "core/format.h"
#include "core/translator.h"
#include "reports/logic/line_profit.h"
#include "reports/logic/profit_report.h"

namespace pos::reports {

namespace {

// Sums per employee id in the order first met; ids not in `employees` (and NULL) share one
// "Unspecified" row.
class EmployeeSums {
 public:
  explicit EmployeeSums(db::Connection& conn) {
    for (const db::Row& e : conn.execute(QStringLiteral("SELECT id, full_name FROM employees"))) {
      if (!e.is_null(0)) labels_.insert(e.integer(0), translate_employee_name(e.text(1)));
    }
  }
  void add(std::optional<qint64> id, double value) {
    // With employees 1 and 2, the ids 7, 9 and NULL all become -1 and share a row, while 1 and 2
    // keep their own even under equal names.
    const qint64 key = id && labels_.contains(*id) ? *id : kUnspecified;
    auto it = index_.constFind(key);
    if (it == index_.constEnd()) {
      it = index_.insert(key, static_cast<int>(rows_.size()));
      rows_.push_back(
          {key == kUnspecified ? _(QStringLiteral("rpt_unspecified")) : labels_[key], 0.0});
    }
    rows_[static_cast<size_t>(*it)].amount += value;
  }
  // Moves the rows out, and the sorting breaks the positions held in index_, so this has to be the
  // last call on the object.
  GroupedRows take() {
    sort_by_amount(rows_);
    return std::move(rows_);
  }

 private:
  // No employee id is negative: ids come from AUTOINCREMENT.
  static constexpr qint64 kUnspecified = -1;
  QHash<qint64, QString> labels_;
  QHash<qint64, int> index_;
  GroupedRows rows_;
};

std::optional<qint64> id_of(const db::Row& row, int i) {
  if (row.is_null(i)) return std::nullopt;
  return row.integer(i);
}

// Expects the employee id in column 0 and the value in column 1; a NULL sum counts as 0.
void grouped_counts(db::Connection& conn, const QString& sql, const db::Params& params,
                    EmployeeSums& sums) {
  for (const db::Row& r : conn.execute(sql, params)) sums.add(id_of(r, 0), r.real(1, 0.0));
}

// A stored time stamp read naively (no time zone, so no daylight-saving jump).
std::optional<QDateTime> stamp_of(const QString& text) {
  if (text.size() != 19 || text[10] != QLatin1Char(' ')) return std::nullopt;
  const QDate d = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
  const QTime t = QTime::fromString(text.mid(11), QStringLiteral("HH:mm:ss"));
  if (!d.isValid() || !t.isValid()) return std::nullopt;
  return QDateTime(d, t, Qt::UTC);
}

void add_hours(db::Connection& conn, const ReportPeriod& period, EmployeeSums& sums) {
  struct Session {
    std::optional<qint64> employee;
    QString login;
    QString logout;
  };
  std::vector<Session> sessions;
  for (const db::Row& r :
       conn.execute(QStringLiteral("SELECT employee_id, login_time, logout_time FROM "
                                   "user_sessions ") +
                        period.where_clause(),
                    period.params)) {
    sessions.push_back({id_of(r, 0), r.text(1), r.text(2)});
  }
  // A session that was never logged out (the program stopped) ends at the employee's next
  // login, which may lie after the period; only the newest open one runs until now.
  std::map<qint64, std::vector<QString>> logins;
  // Read without the period, so that a login after its end can still close an open session.
  for (const db::Row& r : conn.execute(QStringLiteral(
           "SELECT employee_id, login_time FROM user_sessions WHERE employee_id IS NOT NULL"))) {
    if (!r.is_null(0)) logins[r.integer(0)].push_back(r.text(1));
  }
  // Text order is time order for this stamp form, and upper_bound below needs a sorted list.
  for (auto& [id, list] : logins) std::sort(list.begin(), list.end());
  // The same wall-clock reading relabelled as UTC, to match stamp_of; mixing in a local time would
  // shift the hours by the zone's offset.
  const QDateTime now(period.now.date(), period.now.time(), Qt::UTC);
  for (const Session& s : sessions) {
    const auto start = stamp_of(s.login);
    if (!start) continue;
    std::optional<QDateTime> end;
    if (!s.logout.isEmpty()) {
      end = stamp_of(s.logout);
      if (!end) continue;
    } else {
      end = now;
      if (s.employee) {
        const auto& list = logins[*s.employee];
        // Finds the first login strictly later than this one, so the session's own entry is passed
        // over. An open session from 08:00:00 with a next login at 13:00:00 the same day counts 5
        // hours.
        const auto next = std::upper_bound(list.begin(), list.end(), s.login);
        if (next != list.end()) {
          if (const auto at = stamp_of(*next)) end = at;
        }
      }
    }
    const double hours = static_cast<double>(start->secsTo(*end)) / 3600.0;
    // An end before the start counts as 0 instead of taking hours away, though the employee still
    // gets a row.
    sums.add(s.employee, std::max(hours, 0.0));
  }
}

void add_profit(db::Connection& conn, const ReportPeriod& period, EmployeeSums& sums) {
  const LineCosts catalog(conn);
  conn.each_row(QStringLiteral("SELECT employee_id, items_detail FROM sales_transactions ") +
                    period.where_clause(),
                period.params, [&](const db::RowCursor& cur) {
                  // Skipped before add, so a sale without lines creates no row by itself.
                  if (cur.is_null(1) || cur.utf8(1).empty()) return;
                  double profit = 0;
                  each_sold_record(cur.utf8(1), [&](const SoldRecord& r) {
                    profit += line_profit(catalog.match(r.name, r.barcode), r.quantity, r.total);
                  });
                  sums.add(cur.is_null(0) ? std::nullopt : std::optional<qint64>(cur.integer(0)),
                           profit);
                });
  // Profit on returned goods is taken off again: 30 earned on sales and 12 on returned lines leave
  // 18. A return has one product text, passed as both name and barcode.
  each_period_return(conn, period, true, [&](const PeriodReturn& r) {
    sums.add(r.employee_id,
             -line_profit(catalog.match(r.product_name, r.product_name), r.quantity, r.total));
  });
}

}  // namespace

std::optional<StaffFigure> staff_figure(const QString& value) {
  static const std::pair<const char*, StaffFigure> kValues[] = {
      {"sales", StaffFigure::sales},
      {"time", StaffFigure::time},
      {"profit", StaffFigure::profit},
      {"sale_invoices", StaffFigure::sale_invoices},
      {"purchase_invoices", StaffFigure::purchase_invoices},
  };
  for (const auto& [name, figure] : kValues) {
    if (value == QLatin1String(name)) return figure;
  }
  return std::nullopt;
}

ReportPeriod staff_period(const ReportFilter& filter, const QDateTime& now, StaffFigure figure) {
  return report_period(filter, now,
                       figure == StaffFigure::time ? PeriodForm::login_date : PeriodForm::row_date);
}

GroupedRows staff_rows(db::Connection& conn, const ReportPeriod& period, StaffFigure figure) {
  // Held until the function returns, since each figure takes at least two statements, the employee
  // names being the first.
  const db::ReadSnapshot snapshot(conn);
  EmployeeSums sums(conn);
  switch (figure) {
    case StaffFigure::sales:
      grouped_counts(conn,
                     QStringLiteral("SELECT employee_id, SUM(total_amount) FROM "
                                    "sales_transactions ") +
                         period.where_clause() + QStringLiteral(" GROUP BY employee_id"),
                     period.params, sums);
      // Returns go in as negative values: 500 sold and 80 returned give 420, and someone with
      // returns alone gets a row of -80.
      each_period_return(conn, period, true,
                         [&](const PeriodReturn& r) { sums.add(r.employee_id, -r.total); });
      break;
    case StaffFigure::sale_invoices:
      grouped_counts(conn,
                     QStringLiteral("SELECT employee_id, COUNT(*) FROM sales_transactions ") +
                         period.where_clause() + QStringLiteral(" GROUP BY employee_id"),
                     period.params, sums);
      break;
    case StaffFigure::purchase_invoices:
      // where_with keeps the type test when the period is empty, where where_clause would give no
      // WHERE to extend.
      grouped_counts(conn,
                     QStringLiteral("SELECT employee_id, COUNT(*) FROM supplier_transactions ") +
                         period.where_with(QStringLiteral("type = 'purchase'")) +
                         QStringLiteral(" GROUP BY employee_id"),
                     period.params, sums);
      break;
    case StaffFigure::time:
      add_hours(conn, period, sums);
      break;
    case StaffFigure::profit:
      add_profit(conn, period, sums);
      break;
  }
  return sums.take();
}

std::function<QString(double)> staff_formatter(StaffFigure figure) {
  switch (figure) {
    case StaffFigure::sale_invoices:
    case StaffFigure::purchase_invoices:
      return [](double v) { return QString::number(static_cast<qint64>(v)); };
    case StaffFigure::time: {
      // Translated once here and captured, so the formatter does no lookup per value.
      const QString unit = _(QStringLiteral("rpt_hours_unit"));
      return [unit](double v) { return format_fixed(v, 1) + QLatin1Char(' ') + unit; };
    }
    case StaffFigure::sales:
    case StaffFigure::profit:
      break;
  }
  return {};
}

}  // namespace pos::reports
