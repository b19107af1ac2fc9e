// A 20-line sale saved at the till while a 100,000-product pull is applied on another thread,
// against the same sale saved with no pull, in the same run. Target: the median sale during the
// pull under 5 times the median sale alone, and no sale refused ("database is locked").

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "cloud/pulls/pulls.h"
#include "core/db.h"
#include "sales/logic/sale_store.h"
#include "support/temp_program_dir.h"

namespace {

constexpr int kLines = 20;
constexpr int kPulledProducts = 100000;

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

pos::json::Value pulled_products() {
  QByteArray out = "[";
  out.reserve(kPulledProducts * 160);
  for (int i = 0; i < kPulledProducts; ++i) {
    if (i) out += ",";
    out += "{\"barcode\": \"613" + QByteArray::number(1000000000LL + i) +
           "\", \"name\": \"Product " + QByteArray::number(i) + "\", \"category\": \"Category " +
           QByteArray::number(i % 200) + "\", \"price\": " + QByteArray::number(100 + i % 50) +
           ".5, \"cost\": 70, \"stock\": " + QByteArray::number(i % 40) +
           ", \"last_updated\": \"2026-01-01 10:00:00\"}";
  }
  out += "]";
  return *pos::json::parse(QString::fromUtf8(out));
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

void BM_SaleDuringPull(benchmark::State& state) {
  pos::test::TempProgramDir dir;
  fill_shop();
  const auto r = request();
  const pos::json::Value answer = pulled_products();
  const pos::sales::ConnectionFactory connect = [] { return pos::connect_db(); };
  auto settings = pos::connect_db();
  settings.scalar("SELECT 1");
  for (auto _ : state) {
    std::vector<double> alone;
    for (int i = 0; i < 30; ++i) alone.push_back(timed_save(connect, r));

    std::atomic<bool> done{false};
    QStringList lines;
    // The write phase of the products pull: the answer is in memory, as after the network.
    std::thread pull([&] {
      auto conn = pos::connect_db();
      pos::cloud::pulls::PullWriter writer(conn);
      lines = pos::cloud::pulls::apply_products(writer, answer);
      writer.commit();
      done = true;
    });
    std::vector<double> during;
    int failed = 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    while (!done) {
      const double ms = timed_save(connect, r);
      if (ms < 0)
        ++failed;
      else
        during.push_back(ms);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    pull.join();
    const int pulled =
        pos::connect_db().scalar("SELECT COUNT(*) FROM products WHERE barcode LIKE '613%'").toInt();
    if (pulled != kPulledProducts) state.SkipWithError("the pull did not store every product");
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
BENCHMARK(BM_SaleDuringPull)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
