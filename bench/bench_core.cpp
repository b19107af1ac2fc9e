// Start-up costs of the database layer on a shop-sized file: init_db runs twice per start, and
// get_setting is read wherever a single preference is needed.

#include <benchmark/benchmark.h>

#include <chrono>

#include "core/db.h"
#include "core/product_search.h"
#include "core/schema.h"
#include "support/temp_program_dir.h"

namespace {

// A migrated database holding a year of a busy shop's records.
void fill_shop(int products, int sales) {
  auto conn = pos::connect_db();
  for (int i = 0; i < products; ++i) {
    conn.execute("INSERT INTO products (barcode, name, price, stock) VALUES (?, ?, ?, ?)",
                 {QString("B%1").arg(i), QString("منتج %1").arg(i), 10.0 + i % 50, qint64(i % 90)});
  }
  for (int i = 0; i < 500; ++i) {
    conn.execute("INSERT INTO customers (name, debt) VALUES (?, ?)",
                 {QString("زبون %1").arg(i), double(i % 7) * 100.0});
  }
  for (int i = 0; i < sales; ++i) {
    conn.execute(
        "INSERT INTO sales_transactions (customer_name, total_amount, paid_amount, items_detail) "
        "VALUES (?, ?, ?, ?)",
        {QString("زبون %1").arg(i % 500), 150.0, 150.0, QString("B%1|1|150.0").arg(i % products)});
  }
  conn.commit();
}

void BM_InitDbUpToDate(benchmark::State& state) {
  pos::test::TempProgramDir dir;
  fill_shop(20000, 50000);
  pos::init_db();
  for (auto _ : state) pos::init_db();
}
BENCHMARK(BM_InitDbUpToDate)->Unit(benchmark::kMillisecond);

// A start right after a big import: every product changed since the search index was ranked.
// The ranking belongs to the background job, so the start costs what a start of the ranked
// file costs, measured on the same shop.
void BM_InitDbAfterBigImport(benchmark::State& state) {
  using clock = std::chrono::steady_clock;
  pos::test::TempProgramDir dir;
  fill_shop(100000, 0);
  const auto time_starts = [] {
    const auto from = clock::now();
    for (int i = 0; i < 5; ++i) pos::init_db();
    return std::chrono::duration<double>(clock::now() - from).count();
  };
  pos::init_db();
  double after_import = 0;
  for (auto _ : state) after_import += time_starts();
  auto conn = pos::connect_db();
  if (!pos::rank_product_search_if_due(conn)) state.SkipWithError("index not ranked");
  double ranked = 0;
  for (int i = 0; i < state.iterations(); ++i) ranked += time_starts();
  state.counters["after_import_over_ranked"] = after_import / ranked;
}
BENCHMARK(BM_InitDbAfterBigImport)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GetSetting(benchmark::State& state) {
  pos::test::TempProgramDir dir;
  for (auto _ : state) benchmark::DoNotOptimize(pos::get_setting("store_name"));
}
BENCHMARK(BM_GetSetting)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
