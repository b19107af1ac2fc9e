// The profit and returns reports on the reports-screen bench shop, with its 3,000 products given
// costs, categories and carton units, and its returns raised to 50,000 by an older history:
// profit by product of one month against a plain read of the same columns of every sale in the
// same run.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include "core/db.h"
#include "core/translator.h"
#include "reports/logic/profit_report.h"
#include "reports_bench_shop.h"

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
  const auto month = pos::reports::profit_period({pos::_("crm_filter_month"), QString(), QString()},
                                                 reports_bench::kNow);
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

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
