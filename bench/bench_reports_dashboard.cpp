// The reports dashboard on a shop of 250,000 sales of 4 lines (1,000,000 lines) over 24 months,
// 5,000 returns, 20,000 supplier ledger rows and 10,000 expenses: the figures of one month
// against a plain read of the same columns of every row in the same run, the figures of all
// time, and opening the reports page on "All" until its cards are painted; and the grouped
// sales reports "By Product" and "By Customer" of one month against a plain read of the columns
// they read, of every sale.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <memory>

#include "core/db.h"
#include "core/translator.h"
#include "reports/dashboard_cards.h"
#include "reports/logic/dashboard_data.h"
#include "reports/logic/grouped_reports.h"
#include "reports/sales_history_tab.h"
#include "reports_bench_shop.h"
#include "widget_bench_main.h"

namespace {

using reports_bench::kNow;
using reports_bench::kSales;
using reports_bench::shop;

const pos::reports::ConnectionFactory kConnect = [] { return pos::connect_db(); };

// The floor: every row of the tables the dashboard reads, the same columns, stepped once.
qint64 plain_read_every_row() {
  auto conn = pos::connect_db();
  qint64 touched = 0;
  const auto visit = [&touched](const pos::db::RowCursor& r, int columns) {
    for (int c = 0; c < columns; ++c) touched += static_cast<qint64>(r.utf8(c).size());
  };
  conn.each_row(
      "SELECT total_amount, payment_method, remaining_debt, items_detail, employee_id "
      "FROM sales_transactions",
      {}, [&](const pos::db::RowCursor& r) { visit(r, 5); });
  conn.each_row("SELECT total FROM sales_returns", {},
                [&](const pos::db::RowCursor& r) { visit(r, 1); });
  conn.each_row("SELECT amount, type, note FROM supplier_transactions", {},
                [&](const pos::db::RowCursor& r) { visit(r, 3); });
  conn.each_row("SELECT amount FROM expenses", {},
                [&](const pos::db::RowCursor& r) { visit(r, 1); });
  return touched;
}

pos::reports::ReportPeriod period(const QString& key) {
  return pos::reports::report_period(key, "", "", kNow, pos::reports::PeriodForm::dashboard);
}

void BM_DashboardMonthAgainstPlainRead(benchmark::State& state) {
  shop();
  const auto month = period(reports_bench::kMonthKey);
  if (!reports_bench::covers_the_month(state, month)) return;
  double dashboard_s = 0;
  double floor_s = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    const auto data = pos::reports::fetch_dashboard_data(kConnect, month);
    const double d = timer.nsecsElapsed() / 1e9;
    if (data.error || data.total_bills == 0) state.SkipWithError("no figures");
    timer.restart();
    benchmark::DoNotOptimize(plain_read_every_row());
    const double f = timer.nsecsElapsed() / 1e9;
    dashboard_s += d;
    floor_s += f;
    state.SetIterationTime(d);
  }
  state.counters["floor_ms"] = floor_s * 1000 / state.iterations();
  state.counters["ratio"] = dashboard_s / floor_s;
}
BENCHMARK(BM_DashboardMonthAgainstPlainRead)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_DashboardAll(benchmark::State& state) {
  shop();
  const auto all = period(QStringLiteral("crm_filter_all"));
  for (auto _ : state) {
    const auto data = pos::reports::fetch_dashboard_data(kConnect, all);
    if (data.total_bills != kSales) state.SkipWithError("not every sale counted");
  }
}
BENCHMARK(BM_DashboardAll)->Unit(benchmark::kMillisecond)->Iterations(5);

// One grouped report of the month against a plain read of `columns` of every sale.
void grouped_month_against_plain_read(
    benchmark::State& state,
    pos::reports::GroupedRows (*report)(pos::db::Connection&, const pos::reports::ReportPeriod&),
    const QString& columns, int column_count) {
  shop();
  const auto month = pos::reports::report_period(reports_bench::kMonthKey, "", "", kNow,
                                                 pos::reports::PeriodForm::sale_date);
  if (!reports_bench::covers_the_month(state, month)) return;
  reports_bench::against_plain_read(
      state, [&](pos::db::Connection& conn) { return !report(conn, month).empty(); }, columns,
      column_count);
}

void BM_ByProductMonthAgainstPlainRead(benchmark::State& state) {
  grouped_month_against_plain_read(state, &pos::reports::sales_by_product,
                                   QStringLiteral("items_detail"), 1);
}
BENCHMARK(BM_ByProductMonthAgainstPlainRead)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_ByCustomerMonthAgainstPlainRead(benchmark::State& state) {
  grouped_month_against_plain_read(state, &pos::reports::sales_by_customer,
                                   QStringLiteral("customer_name, total_amount"), 2);
}
BENCHMARK(BM_ByCustomerMonthAgainstPlainRead)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// Tells when the cards were first painted.
class PaintProbe : public QObject {
 public:
  bool painted = false;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return QObject::eventFilter(watched, event);
  }
};

void BM_OpenReportsOnAllToPaintedCards(benchmark::State& state) {
  shop();
  pos::UserData admin;
  admin.id = 1;
  admin.role = "admin";
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    auto page = std::make_unique<pos::SalesHistoryTab>(nullptr, admin);
    page->resize(1366, 768);
    page->show();
    PaintProbe probe;
    bool watching = false;
    while (!probe.painted && timer.elapsed() < 30000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      if (!watching && page->cards()) {
        page->cards()->installEventFilter(&probe);
        watching = true;
      }
    }
    state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    if (!probe.painted) state.SkipWithError("cards never painted");
    page.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
BENCHMARK(BM_OpenReportsOnAllToPaintedCards)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

POS_WIDGET_BENCHMARK_MAIN()
