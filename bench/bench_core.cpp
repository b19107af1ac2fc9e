// Start-up costs of the database layer on a shop-sized file: init_db runs twice per start, and
// get_setting is read wherever a single preference is needed. And the reserved-name match the
// customers list runs on every row.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QStringList>
#include <chrono>

#include "core/customer_names.h"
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

// 50,000 customers of a shop: French names with their accents (some decomposed), Arabic names
// with and without vowel marks, and a few that read as a built-in customer's. The match against
// the floor of folding each name into one case, a plain look at every letter, in the same run.
void BM_ReservedNameMatch(benchmark::State& state) {
  QStringList names;
  int lookalikes = 0;
  for (int i = 0; i < 50000; ++i) {
    switch (i % 6) {
      case 0:
        names << QStringLiteral("Hélène Benali %1").arg(i);
        break;
      case 1:
        names << QStringLiteral("Étienne Boulangerie %1").arg(i);
        break;
      case 2:
        names << QString::fromUtf8("عَمِيل رقم %1").arg(i);
        break;
      case 3:
        names << QString::fromUtf8("مؤسسة النور %1").arg(i);
        break;
      case 4:
        names << QStringLiteral("Cle\u0301ment %1").arg(i);
        break;
      default:
        lookalikes += i % 600 == 5 ? 1 : 0;
        names << (i % 600 == 5 ? QStringLiteral("Client Espe\u0300ces")
                               : QStringLiteral("Customer %1").arg(i));
    }
  }
  const QString cash = QString::fromUtf8(pos::kCashCustomer);
  (void)pos::names_a_reserved_customer(cash);  // the reserved names read once
  double floor = 0;
  double full = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    int same = 0;
    for (const QString& name : names) same += name.toCaseFolded() == cash ? 1 : 0;
    floor += timer.nsecsElapsed() / 1e9;
    timer.restart();
    int reserved = 0;
    for (const QString& name : names) reserved += pos::names_a_reserved_customer(name) ? 1 : 0;
    full += timer.nsecsElapsed() / 1e9;
    benchmark::DoNotOptimize(same);
    if (reserved != lookalikes) state.SkipWithError("lookalikes not all found");
  }
  state.counters["match_ms"] = full * 1000 / state.iterations();
  state.counters["ratio"] = full / floor;
}
BENCHMARK(BM_ReservedNameMatch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
