// Rebuilding the running balances of a ledger of 100,000 rows of 50 suppliers, against a bare
// write transaction that steps the same rows in the same order and writes the same balances by
// id, in the same run. Target: under 1.5x.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <memory>
#include <vector>

#include "core/db.h"
#include "suppliers/logic/supplier_writes.h"
#include "support/temp_program_dir.h"

namespace {

constexpr int kRows = 100000;
constexpr int kSuppliers = 50;

// Purchases with a paid part in their note, payments and a few other rows, dates spread over
// three years with some shared.
void fill_ledger() {
  auto conn = pos::connect_db();
  conn.execute(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
      "INSERT INTO suppliers (name, debt) SELECT 'Supplier ' || (i - 1), i * 100.0 FROM n",
      {kSuppliers});
  conn.execute(
      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
      "INSERT INTO supplier_transactions (supplier_name, type, amount, note, date, items_json) "
      "SELECT 'Supplier ' || (i % 50), "
      "CASE WHEN i % 3 = 2 THEN 'سداد دين' WHEN i % 17 = 0 THEN 'adjust' ELSE 'purchase' END, "
      "50.0 + i % 900, "
      "CASE WHEN i % 3 = 2 THEN '' ELSE '0|' || (i % 40) || '|100|Product ' || (i % 700) || "
      "'#2#50#100' END, datetime('2023-01-01 08:00:00', '+' || (i * 900 / 1000 * 1000) || "
      "' seconds'), '[{\"barcode\": \"61' || (i % 700) || '\", \"name\": \"Product ' || "
      "(i % 700) || '\", \"qty\": 2, \"cost\": 50.0, \"total\": 100.0}]' FROM n",
      {kRows - 1});
  conn.commit();
  conn.execute("ANALYZE");
}

struct Shop {
  Shop() : dir(std::make_unique<pos::test::TempProgramDir>()) { fill_ledger(); }
  std::unique_ptr<pos::test::TempProgramDir> dir;
};

Shop& shop() {
  static Shop s;
  return s;
}

struct Written {
  sqlite3_int64 id;
  double balance;
};

std::vector<Written> balances(pos::db::Connection& conn) {
  std::vector<Written> out;
  for (const pos::db::Row& r : conn.execute(
           "SELECT id, balance_after FROM supplier_transactions ORDER BY date DESC, id DESC"))
    out.push_back({r.integer(0), r.real(1)});
  return out;
}

// One write transaction: step the rows the recalculation reads, in its order, and write the
// balances it wrote, by id.
void bare(sqlite3* db, const std::vector<Written>& written) {
  sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  sqlite3_stmt* read = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT id, supplier_name, type, amount, note FROM supplier_transactions "
                     "ORDER BY date DESC, id DESC",
                     -1, &read, nullptr);
  qint64 bytes = 0;
  while (sqlite3_step(read) == SQLITE_ROW) {
    for (int c = 0; c < 5; ++c) {
      sqlite3_column_text(read, c);
      bytes += sqlite3_column_bytes(read, c);
    }
  }
  sqlite3_finalize(read);
  benchmark::DoNotOptimize(bytes);
  sqlite3_stmt* write = nullptr;
  sqlite3_prepare_v2(db, "UPDATE supplier_transactions SET balance_after = ? WHERE id = ?", -1,
                     &write, nullptr);
  for (const Written& w : written) {
    sqlite3_bind_double(write, 1, w.balance);
    sqlite3_bind_int64(write, 2, w.id);
    sqlite3_step(write);
    sqlite3_reset(write);
  }
  sqlite3_finalize(write);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

void BM_RecalculateAllBalances(benchmark::State& state) {
  shop();
  auto conn = pos::connect_db();
  double bare_total = 0;
  double full_total = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    const int rows = pos::suppliers::recalculate_all_balances(conn);
    const double took = timer.nsecsElapsed() / 1e9;
    const std::vector<Written> written = balances(conn);
    timer.restart();
    bare(conn.handle(), written);
    const double floor = timer.nsecsElapsed() / 1e9;
    if (rows != kRows) state.SkipWithError("not every row was rewritten");
    state.SetIterationTime(took);
    full_total += took;
    bare_total += floor;
    state.counters["rows"] = rows;
  }
  state.counters["bare_ms"] = bare_total * 1000 / state.iterations();
  state.counters["ratio"] = full_total / bare_total;
}
BENCHMARK(BM_RecalculateAllBalances)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
