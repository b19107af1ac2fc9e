// Start-up costs of the database layer on a shop-sized file: init_db runs twice per start, and
// get_setting is read wherever a single preference is needed.

#include <benchmark/benchmark.h>

#include "core/db.h"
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

void BM_GetSetting(benchmark::State& state) {
  pos::test::TempProgramDir dir;
  for (auto _ : state) benchmark::DoNotOptimize(pos::get_setting("store_name"));
}
BENCHMARK(BM_GetSetting)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
