// A 20-line sale saved at the till while a 200,000-line product import runs on another thread,
// against the same sale saved with no import, in the same run. Target: the median sale during
// the import under 5 times the median sale alone, and no sale refused ("database is locked").

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "core/db.h"
#include "products/logic/product_import.h"
#include "sales/logic/sale_store.h"
#include "support/temp_program_dir.h"

namespace {

constexpr int kLines = 20;
constexpr int kImportRows = 200000;

void fill_shop() {
  auto conn = pos::connect_db();
  for (int i = 0; i < 200; ++i) {
    conn.execute(
        "INSERT INTO products (barcode, name, price, stock, unit, can_sell_carton) "
        "VALUES (?, ?, ?, 1000000, ?, 0)",
        {QString("B%1").arg(i), QString("منتج %1").arg(i), 10.0 + i % 50, QStringLiteral("قطعة")});
  }
  conn.execute(
      "INSERT INTO customers (name, debt, allow_credit, credit_limit) "
      "VALUES ('زبون', 0, 1, 0)");
  conn.commit();
}

pos::sales::SaleRequest request() {
  pos::sales::SaleRequest r;
  for (int i = 0; i < kLines; ++i) {
    r.lines.append(
        pos::sales::cart_line(QString("منتج %1").arg(i * 7), 2.0, 12.5, QString("B%1").arg(i * 7)));
  }
  r.customer = QStringLiteral("زبون");
  r.payment_label = QStringLiteral("نقد");
  r.paid_text = "100";
  r.employee_name = "bench";
  r.employee_id = 1;
  return r;
}

QByteArray import_file() {
  QByteArray out = "barcode,name,price,cost,stock,category\n";
  out.reserve(kImportRows * 60);
  for (int i = 0; i < kImportRows; ++i) {
    out += "613" + QByteArray::number(1000000000LL + i) + ",Product " + QByteArray::number(i) +
           "," + QByteArray::number(100 + i % 50) + ".5,70," + QByteArray::number(i % 40) +
           ",Category " + QByteArray::number(i % 200) + "\n";
  }
  return out;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Milliseconds of one save; negative when it failed.
double timed_save(const pos::sales::ConnectionFactory& connect, const pos::sales::SaleRequest& r) {
  QElapsedTimer timer;
  timer.start();
  try {
    const auto result = pos::sales::save_sale(connect, r);
    if (!result.sale) return -1;
  } catch (const std::exception&) {
    return -1;
  }
  return timer.nsecsElapsed() / 1e6;
}

void BM_SaleDuringImport(benchmark::State& state) {
  pos::test::TempProgramDir dir;
  fill_shop();
  const auto r = request();
  const QByteArray file = import_file();
  const pos::sales::ConnectionFactory connect = [] { return pos::connect_db(); };
  // The running program always holds a settings connection.
  auto settings = pos::connect_db();
  settings.scalar("SELECT 1");
  for (auto _ : state) {
    std::vector<double> alone;
    for (int i = 0; i < 30; ++i) alone.push_back(timed_save(connect, r));

    std::atomic<bool> done{false};
    bool import_ok = false;
    std::thread import([&] {
      auto conn = pos::connect_db();
      const auto result = pos::products::import_products_csv(conn, file);
      import_ok = !result.refusal && result.count == kImportRows;
      done = true;
    });
    std::vector<double> during;
    int failed = 0;
    // The first sale once the import has begun writing.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    while (!done) {
      const double ms = timed_save(connect, r);
      if (ms < 0)
        ++failed;
      else
        during.push_back(ms);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    import.join();
    if (!import_ok) state.SkipWithError("the import was refused");
    if (std::any_of(alone.begin(), alone.end(), [](double ms) { return ms < 0; }))
      state.SkipWithError("a sale alone failed");
    const double alone_ms = median(alone);
    state.counters["alone_ms"] = alone_ms;
    state.counters["during_ms"] = median(during);
    state.counters["during_max_ms"] =
        during.empty() ? 0 : *std::max_element(during.begin(), during.end());
    state.counters["sales_during"] = static_cast<double>(during.size());
    state.counters["failed"] = failed;
    state.counters["ratio"] = alone_ms > 0 ? median(during) / alone_ms : 0;
  }
}
BENCHMARK(BM_SaleDuringImport)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
