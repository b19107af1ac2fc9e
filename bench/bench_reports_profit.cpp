// The profit and returns reports on the reports-screen bench shop, with its 3,000 products given
// costs, categories and carton units, and its returns raised to 50,000 by an older history:
// profit by product, staff profit and "By Category" of one month against a plain read of the
// same columns of every sale in the same run; and the returns list opened without a long turn of
// the user-interface thread.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <memory>

#include "core/db.h"
#include "core/translator.h"
#include "reports/logic/grouped_reports.h"
#include "reports/logic/profit_report.h"
#include "reports/logic/staff_report.h"
#include "reports/returns_page.h"
#include "reports/sales_history_tab.h"
#include "reports_bench_shop.h"
#include "ui/custom_tree_table.h"
#include "widget_bench_main.h"

namespace {

constexpr int kProducts = 3000;
constexpr int kReturns = 50000;
// The returns beyond the shop's own are an older history, ten years before its sales, so a
// month holds the returns of its own sales only.
const QDateTime kHistoryStart(QDate(2013, 1, 1), QTime(8, 0));
constexpr qint64 kHistorySeconds = 3650LL * 86400;

// The bench shop plus what the profit and returns reports read besides the sales.
void shop_with_catalog() {
  static const bool ready = [] {
    reports_bench::shop();
    auto conn = pos::connect_db();
    for (int c = 1; c <= 20; ++c) {
      conn.execute("INSERT INTO categories (id, name) VALUES (?, ?)",
                   {c, QString("فئة %1").arg(c)});
    }
    for (int p = 0; p < kProducts; ++p) {
      conn.execute(
          "INSERT INTO products (barcode, name, cost, price, stock, category_id, unit) "
          "VALUES (?, ?, ?, ?, ?, ?, ?)",
          {QString("61300%1").arg(p), QString("منتج %1").arg(p), 3.0 + p % 30, 5.0 + p % 40, p % 50,
           1 + p % 20, p % 10 == 0 ? QString("كرتون|12") : QString("قطعة")});
    }
    for (int i = reports_bench::kReturns; i < kReturns; ++i) {
      conn.execute(
          "INSERT INTO sales_returns (sale_id, product_name, quantity, price, total, reason, "
          "date) VALUES (?, ?, 1, 10, 10, 'تالف', ?)",
          {1 + (i * 5) % reports_bench::kSales, QString("منتج %1").arg(i % kProducts),
           kHistoryStart.addSecs(kHistorySeconds * i / kReturns).toString("yyyy-MM-dd HH:mm:ss")});
    }
    conn.commit();
    return true;
  }();
  (void)ready;
}

void BM_ProfitByProductMonthAgainstPlainRead(benchmark::State& state) {
  shop_with_catalog();
  const auto month = pos::reports::profit_period({reports_bench::kMonthKey, QString(), QString()},
                                                 reports_bench::kNow);
  if (!reports_bench::covers_the_month(state, month)) return;
  reports_bench::against_plain_read(
      state,
      [&](pos::db::Connection& conn) {
        return !pos::reports::profit_rows(conn, month, pos::reports::ProfitGrouping::product)
                    .empty();
      },
      QStringLiteral("customer_name, items_detail"), 2);
}
BENCHMARK(BM_ProfitByProductMonthAgainstPlainRead)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// "By Category" of one month matches each distinct line to its product's category, against a
// plain read of the column it reads, of every sale.
void BM_ByCategoryMonthAgainstPlainRead(benchmark::State& state) {
  shop_with_catalog();
  const auto month = pos::reports::report_period(
      reports_bench::kMonthKey, "", "", reports_bench::kNow, pos::reports::PeriodForm::sale_date);
  if (!reports_bench::covers_the_month(state, month)) return;
  reports_bench::against_plain_read(
      state,
      [&](pos::db::Connection& conn) {
        return !pos::reports::sales_by_category(conn, month).empty();
      },
      QStringLiteral("items_detail"), 1);
}
BENCHMARK(BM_ByCategoryMonthAgainstPlainRead)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// The staff profit of one month prices its lines by the same rule and catalogue as the profit
// figures, against the same plain read.
void BM_StaffProfitMonthAgainstPlainRead(benchmark::State& state) {
  shop_with_catalog();
  const auto figure = pos::reports::StaffFigure::profit;
  const auto month = pos::reports::staff_period({reports_bench::kMonthKey, QString(), QString()},
                                                reports_bench::kNow, figure);
  if (!reports_bench::covers_the_month(state, month)) return;
  reports_bench::against_plain_read(
      state,
      [&](pos::db::Connection& conn) {
        return !pos::reports::staff_rows(conn, month, figure).empty();
      },
      QStringLiteral("employee_id, items_detail"), 2);
}
BENCHMARK(BM_StaffProfitMonthAgainstPlainRead)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// Opening the returns list of 50,000 rows: the longest single turn of the user-interface thread's
// event loop from the tab press until the table holds every row, against a plain read of the
// list's columns in the same run. The rows are read on a worker and put in the table a slice per
// turn, so no turn comes near the time of the whole read.
void BM_ReturnsListOpensWithoutBlocking(benchmark::State& state) {
  shop_with_catalog();
  pos::UserData admin;
  admin.id = 1;
  admin.role = "admin";
  double longest_turn_s = 0;
  double open_s = 0;
  double floor_s = 0;
  for (auto _ : state) {
    auto page = std::make_unique<pos::SalesHistoryTab>(nullptr, admin);
    page->resize(1366, 768);
    page->show();
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    page->show_returns();
    double longest = timer.nsecsElapsed() / 1e9;
    while ((!page->returns_page() || !page->returns_page()->filled()) && timer.elapsed() < 60000) {
      QElapsedTimer turn;
      turn.start();
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      longest = std::max(longest, turn.nsecsElapsed() / 1e9);
    }
    const double opened = timer.nsecsElapsed() / 1e9;
    if (page->returns_page()->table()->model()->size() != kReturns)
      state.SkipWithError("not every return listed");
    state.SetIterationTime(longest);
    longest_turn_s += longest;
    open_s += opened;
    page.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    auto conn = pos::connect_db();
    timer.restart();
    qint64 touched = 0;
    conn.each_row(
        "SELECT sr.id, sr.sale_id, sr.product_name, sr.quantity, sr.total, sr.reason, sr.date, "
        "st.customer_name FROM sales_returns sr LEFT JOIN sales_transactions st "
        "ON st.id = sr.sale_id ORDER BY sr.date DESC",
        {}, [&](const pos::db::RowCursor& r) {
          for (int c = 0; c < 8; ++c) touched += static_cast<qint64>(r.utf8(c).size());
        });
    benchmark::DoNotOptimize(touched);
    floor_s += timer.nsecsElapsed() / 1e9;
  }
  state.counters["rows"] = kReturns;
  state.counters["open_ms"] = open_s * 1000 / state.iterations();
  state.counters["floor_ms"] = floor_s * 1000 / state.iterations();
  state.counters["longest_turn_ratio"] = longest_turn_s / floor_s;
}
BENCHMARK(BM_ReturnsListOpensWithoutBlocking)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

POS_WIDGET_BENCHMARK_MAIN()
