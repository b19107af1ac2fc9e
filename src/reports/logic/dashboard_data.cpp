#include "reports/logic/dashboard_data.h"

#include <sqlite3.h>

#include <algorithm>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

#include "core/text.h"
#include "core/translator.h"
#include "reports/logic/line_profit.h"

namespace pos::reports {

namespace {

constexpr int kSteps = 6;

// Calls `visit` with every piece of `text` cut at `sep`, in order; stops when it returns false.
template <class Visit>
void for_each_piece(std::string_view text, char sep, Visit&& visit) {
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(sep, start);
    const std::string_view piece =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!visit(piece) || end == std::string_view::npos) return;
    start = end + 1;
  }
}

struct ProductTally {
  double quantity = 0;
  double revenue = 0;
  // Where the name was first met: the lower sale id (then line) wins a tie of revenues.
  qint64 first_sale = 0;
  int first_line = 0;
};

using ProductTallies = ByBytes<ProductTally>;

// One sale's lines as the profit figures read them; a record that cannot be read is skipped and
// the others still count.
void tally_sale_lines(std::string_view detail, qint64 sale_id, ProductTallies& tallies,
                      double& sold_items) {
  int line = 0;
  each_sold_record(detail, [&](const SoldRecord& r) {
    sold_items += r.quantity;
    auto it = tallies.find(r.name);
    const bool added = it == tallies.end();
    if (added) it = tallies.emplace(std::string(r.name), ProductTally{}).first;
    ProductTally& t = it->second;
    if (added || sale_id < t.first_sale || (sale_id == t.first_sale && line < t.first_line)) {
      t.first_sale = sale_id;
      t.first_line = line;
    }
    t.quantity += r.quantity;
    t.revenue += r.total;
    ++line;
  });
}

std::vector<ProductSales> top_five(const ProductTallies& tallies) {
  std::vector<std::pair<const std::string*, const ProductTally*>> order;
  order.reserve(tallies.size());
  for (const auto& [name, t] : tallies) order.emplace_back(&name, &t);
  const auto better = [](const auto& a, const auto& b) {
    if (a.second->revenue != b.second->revenue) return a.second->revenue > b.second->revenue;
    if (a.second->first_sale != b.second->first_sale) {
      return a.second->first_sale < b.second->first_sale;
    }
    return a.second->first_line < b.second->first_line;
  };
  const size_t keep = std::min<size_t>(5, order.size());
  std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(keep), order.end(),
                    better);
  std::vector<ProductSales> top;
  for (size_t i = 0; i < keep; ++i) {
    top.push_back({QString::fromStdString(*order[i].first), order[i].second->quantity,
                   order[i].second->revenue});
  }
  return top;
}

// The stored labels that mean `key`: its text in each language, or the key itself where no
// text claims it; a label's kind is the key its text is found under first.
QStringList labels_of(const QString& key) {
  QStringList candidates{key};
  for (const QString& lang : translator().get_all_languages()) {
    if (auto text = translator().text(lang, key)) candidates << *text;
  }
  QStringList labels;
  for (const QString& label : candidates) {
    if (!labels.contains(label) && translator().get_key_by_value(label).value_or(label) == key) {
      labels << label;
    }
  }
  return labels;
}

// "payment_method IN (?,?)" for the labels, which are appended to `params`.
QString label_test(const QStringList& labels, db::Params& params) {
  if (labels.isEmpty()) return QStringLiteral("0");
  for (const QString& label : labels) params << label;
  return QStringLiteral("payment_method IN (") + db::placeholders(labels.size()) + ')';
}

// Totals of the period's sales, summed by the database in one pass.
void read_sale_totals(db::Connection& conn, const ReportPeriod& period, DashboardData& d) {
  db::Params params;
  const QString cash = label_test(labels_of(QStringLiteral("cash")), params);
  const QString card = label_test(labels_of(QStringLiteral("card")), params);
  params << period.params;
  const auto row = conn.fetch_one(
      QStringLiteral("SELECT COUNT(*), SUM(total_amount), SUM(remaining_debt), "
                     "SUM(CASE WHEN %1 THEN total_amount END), "
                     "SUM(CASE WHEN %2 THEN total_amount END) FROM sales_transactions ")
              .arg(cash, card) +
          period.where_clause(),
      params);
  if (!row) return;
  d.total_bills = row->integer(0);
  d.total_sales = row->real(1);
  d.credit_sales = row->real(2);
  d.cash_sales = row->real(3);
  d.card_sales = row->real(4);
}

// The employee whose sales of the period add up to most; a tie goes to the earlier first sale.
std::optional<qint64> read_best_employee(db::Connection& conn, const ReportPeriod& period,
                                         DashboardData& d) {
  std::optional<qint64> best;
  double best_total = 0;
  qint64 best_first = 0;
  // Over all time the employee index holds every figure; within a period the date index finds
  // the rows, so the employee column is kept off its index ("+").
  const bool all_time = period.condition.isEmpty();
  const QString sql =
      QStringLiteral("SELECT employee_id, SUM(total_amount), MIN(id) FROM sales_transactions ") +
      (all_time ? QStringLiteral("WHERE employee_id IS NOT NULL GROUP BY employee_id")
                : period.where_with(QStringLiteral("+employee_id IS NOT NULL")) +
                      QStringLiteral(" GROUP BY +employee_id"));
  for (const db::Row& r : conn.execute(sql, period.params)) {
    const double total = r.real(1);
    const qint64 first = r.integer(2);
    if (!best || total > best_total || (total == best_total && first < best_first)) {
      best = r.integer(0);
      best_total = total;
      best_first = first;
    }
  }
  if (best) d.employee_sales = best_total;
  return best;
}

void read_sale_lines(db::Connection& conn, const ReportPeriod& period, DashboardData& d) {
  ProductTallies tallies;
  conn.each_row(
      QStringLiteral("SELECT id, items_detail FROM sales_transactions ") + period.where_clause(),
      period.params, [&](const db::RowCursor& r) {
        const std::string_view detail = r.utf8(1);
        if (!detail.empty()) tally_sale_lines(detail, r.integer(0), tallies, d.total_sold_items);
      });
  d.top = top_five(tallies);
}

// The paid field and the line quantities of one purchase note
// ("debt before|paid|debt after|name#qty#cost#total|..."); a field that is not a number cuts
// the rest of the note.
void read_purchase_note(std::string_view note, DashboardData& d) {
  if (note.empty() || note.find('|') == std::string_view::npos) return;
  int field = 0;
  size_t field_count = 1 + static_cast<size_t>(std::count(note.begin(), note.end(), '|'));
  if (field_count < 4) return;
  for_each_piece(note, '|', [&](std::string_view piece) {
    const int index = field++;
    if (index == 1) {
      const auto paid = parse_number(piece);
      if (!paid) return false;
      d.purchase_cash += *paid;
    }
    if (index < 3 || piece.find('#') == std::string_view::npos) return true;
    std::string_view quantity;
    int parts = 0;
    for_each_piece(piece, '#', [&](std::string_view part) {
      if (parts == 1) quantity = part;
      return ++parts < 2;
    });
    if (parts < 2) return true;
    const auto qty = parse_number(quantity);
    if (!qty) return false;
    d.purchased_items += *qty;
    return true;
  });
}

void read_ledger(db::Connection& conn, const ReportPeriod& period, DashboardData& d) {
  // Debt payments ("سداد دين", "payment") and purchases under the old Arabic type word change no
  // figure; the counted types are fixed texts bound as parameters.
  db::Params params = period.params;
  params << QStringLiteral("purchase") << QStringLiteral("purchase_return")
         << QStringLiteral("مشتريات مسترجعة") << QStringLiteral("سداد مشتريات بطاقة")
         << QStringLiteral("سداد مشتريات نقد");
  const QString sql =
      QStringLiteral("SELECT type, COUNT(*), SUM(amount) FROM supplier_transactions ") +
      period.where_with(QStringLiteral("type IN (?, ?, ?, ?, ?)")) +
      QStringLiteral(" GROUP BY type");
  for (const db::Row& r : conn.execute(sql, params)) {
    const QString type = r.text(0);
    const double amount = r.real(2);
    if (type == QLatin1String("purchase")) {
      d.total_purchases += amount;
      d.purchase_bills += r.integer(1);
    } else if (type == QLatin1String("purchase_return") ||
               type == QStringLiteral("مشتريات مسترجعة")) {
      d.purchase_returns += amount;
    } else if (type == QStringLiteral("سداد مشتريات بطاقة")) {
      d.purchase_card += amount;
    } else {
      d.purchase_cash += amount;
    }
  }
  db::Params note_params = period.params;
  note_params << QStringLiteral("purchase");
  conn.each_row(QStringLiteral("SELECT note FROM supplier_transactions ") +
                    period.where_with(QStringLiteral("type = ?")),
                note_params, [&](const db::RowCursor& r) { read_purchase_note(r.utf8(0), d); });
  d.purchase_credit = d.total_purchases - d.purchase_cash - d.purchase_card - d.purchase_split;
}

double period_sum(db::Connection& conn, const QString& select, const ReportPeriod& period) {
  return conn.scalar(select + QLatin1Char(' ') + period.where_clause(), period.params).toDouble();
}

}  // namespace

double DashboardData::net_profit() const {
  return (total_sales - total_returns) - (total_purchases - purchase_returns) - total_expenses;
}

DashboardData fetch_dashboard_data(const ConnectionFactory& connect, const ReportPeriod& period,
                                   const ProgressFn& progress) {
  DashboardData d;
  d.now = period.now;
  int done = 0;
  const auto step = [&] {
    if (progress) progress(++done, kSteps);
  };
  try {
    db::Connection conn = connect();
    const db::ReadSnapshot snapshot(conn);
    read_sale_totals(conn, period, d);
    step();
    read_sale_lines(conn, period, d);
    step();
    if (const auto best_employee = read_best_employee(conn, period, d)) {
      const auto row = conn.fetch_one(QStringLiteral("SELECT full_name FROM employees WHERE id=?"),
                                      {*best_employee});
      d.employee_name = row ? row->text(0) : QString::fromUtf8(kMissingEmployeeName);
    }
    step();
    d.total_returns =
        period_sum(conn, QStringLiteral("SELECT SUM(total) FROM sales_returns"), period);
    step();
    read_ledger(conn, period, d);
    step();
    d.total_expenses = period_sum(conn, QStringLiteral("SELECT SUM(amount) FROM expenses"), period);
    step();
  } catch (const db::DbError& e) {
    d.error = QString::fromUtf8(e.what());
    // A load stopped on purpose (Cancel, a newer load) is no failure worth a console line.
    if (e.code() == SQLITE_INTERRUPT) return d;
  } catch (const std::exception& e) {
    d.error = QString::fromUtf8(e.what());
  } catch (...) {
    d.error = QStringLiteral("unknown error");
  }
  if (d.error) std::cerr << "Dashboard Data Error: " << d.error->toStdString() << std::endl;
  return d;
}

}  // namespace pos::reports
