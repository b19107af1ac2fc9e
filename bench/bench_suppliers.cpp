// The suppliers screen on a ledger of 100,000 rows of 50 suppliers, 10,000 of them for one: that
// supplier's history and the all-suppliers log, each from the query to the filled row model,
// page by page as the view fetches them, against stepping the bare SELECT of the same rows
// (every column read, no purchase numbers) in the same run; and the log's first screenful.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <memory>

#include "core/db.h"
#include "core/schema.h"
#include "suppliers/logic/supplier_ledger.h"
#include "suppliers/purchase_log_view.h"
#include "support/temp_program_dir.h"
#include "ui/custom_tree_table.h"
#include "ui/tree_table_model.h"
#include "widget_bench_main.h"

namespace {

using namespace pos::suppliers;

constexpr int kRows = 100000;
constexpr int kSuppliers = 50;
const QString kBig = QStringLiteral("Supplier 0");

// Every tenth row is the big supplier's; two rows in three are purchases with their lines.
void fill_ledger() {
  auto conn = pos::connect_db();
  conn.execute(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
      "INSERT INTO suppliers (name, phone, debt) SELECT 'Supplier ' || (i - 1), "
      "printf('05%08d', i), i * 10.0 FROM n",
      {kSuppliers});
  conn.execute(
      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
      "INSERT INTO supplier_transactions (supplier_name, type, amount, note, date, "
      "balance_after, items_json, device_type, created_by_name) "
      "SELECT CASE WHEN i % 10 = 0 THEN 'Supplier 0' ELSE 'Supplier ' || (1 + i % 49) END, "
      "CASE WHEN i % 3 = 2 THEN 'سداد دين' WHEN i % 3 = 1 THEN 'شراء مشتريات' ELSE 'purchase' END, "
      "100.0 + i % 900, "
      "CASE WHEN i % 3 = 2 THEN '' ELSE '0|' || (i % 50) || '|100|Product ' || (i % 700) || "
      "'#2#50#100' END, datetime('2023-01-01 08:00:00', '+' || (i * 300 / 7) || ' seconds'), "
      "1000.0 + i % 777, CASE WHEN i % 3 = 2 THEN NULL ELSE '[{\"barcode\": \"61' || (i % 700) || "
      "'\", \"name\": \"Product ' || (i % 700) || '\", \"qty\": 2, \"cost\": 50.0, "
      "\"total\": 100.0}]' END, 'computer', 'Sam' FROM n",
      {kRows - 1});
  conn.commit();
  conn.execute("ANALYZE");
}

struct Shop {
  Shop() {
    dir = std::make_unique<pos::test::TempProgramDir>();
    fill_ledger();
  }
  std::unique_ptr<pos::test::TempProgramDir> dir;
};

Shop& shop() {
  static Shop s;
  return s;
}

// The same rows in the same order, every column read, without purchase numbers or display
// texts.
qint64 step_bare(pos::db::Connection& conn, const LedgerQuery& query) {
  const bool one = query.kind == LedgerQuery::Kind::one_supplier;
  const QByteArray sql =
      QByteArray(
          "SELECT id, date, type, amount, note, balance_after, items_json, supplier_name, "
          "device_type, created_by_name FROM supplier_transactions ") +
      (one ? "WHERE supplier_name = ? " : "") + "ORDER BY date DESC, id DESC";
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(conn.handle(), sql.constData(), -1, &stmt, nullptr);
  const QByteArray name = query.text.toUtf8();
  if (one) sqlite3_bind_text(stmt, 1, name.constData(), name.size(), SQLITE_TRANSIENT);
  qint64 rows = 0;
  qint64 bytes = 0;
  double sum = 0;
  // Each value is read as what it is stored as, as the load reads it: numbers are not made text.
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    for (int c = 0; c < 10; ++c) {
      switch (sqlite3_column_type(stmt, c)) {
        case SQLITE_INTEGER:
          bytes += sqlite3_column_int64(stmt, c);
          break;
        case SQLITE_FLOAT:
          sum += sqlite3_column_double(stmt, c);
          break;
        case SQLITE_NULL:
          break;
        default:
          sqlite3_column_text(stmt, c);
          bytes += sqlite3_column_bytes(stmt, c);
      }
    }
    ++rows;
  }
  sqlite3_finalize(stmt);
  benchmark::DoNotOptimize(bytes);
  benchmark::DoNotOptimize(sum);
  return rows;
}

struct Target {
  std::vector<LedgerDisplayRow> records;
  std::unique_ptr<pos::CustomTreeTable> table =
      std::make_unique<pos::CustomTreeTable>(nullptr, PurchaseLogView::column_ids());
};

// Pages as the view fetches them, until the end or after the first; like the view's, the rows
// carry their record's index as their id and their texts are made when drawn.
qint64 fill(pos::db::Connection& conn, const LedgerQuery& query, bool all, Target& target) {
  std::optional<LedgerCursor> after;
  for (;;) {
    LedgerPage page = fetch_ledger_page(conn, query, after, PurchaseLogView::kPageSize);
    for (auto& row : page.rows) {
      target.table->insert({}, {}, QString::number(target.records.size()));
      target.records.push_back(std::move(row));
    }
    after = page.next;
    if (!all || !after) break;
  }
  target.table->model()->flush();
  return static_cast<qint64>(target.records.size());
}

void against_bare(benchmark::State& state, const LedgerQuery& query) {
  shop();
  auto conn = pos::connect_db();
  double bare_total = 0;
  double full_total = 0;
  for (auto _ : state) {
    auto target = std::make_unique<Target>();
    QElapsedTimer timer;
    timer.start();
    const qint64 bare_rows = step_bare(conn, query);
    const double bare = timer.nsecsElapsed() / 1e9;
    timer.restart();
    const qint64 rows = fill(conn, query, true, *target);
    const double took = timer.nsecsElapsed() / 1e9;
    if (rows != bare_rows) state.SkipWithError("row counts differ");
    state.SetIterationTime(took);
    bare_total += bare;
    full_total += took;
    state.counters["rows"] = double(rows);
  }
  state.counters["bare_ms"] = bare_total * 1000 / state.iterations();
  state.counters["ratio"] = full_total / bare_total;
}

// Target: under 4x the bare statement.
void BM_SupplierHistory(benchmark::State& state) {
  against_bare(state, {LedgerQuery::Kind::one_supplier, kBig});
}
BENCHMARK(BM_SupplierHistory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Target: under 3x the bare statement.
void BM_AllSuppliersLog(benchmark::State& state) {
  against_bare(state, {LedgerQuery::Kind::all_suppliers, QString()});
}
BENCHMARK(BM_AllSuppliersLog)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Target: under 100 ms from a fresh connection to the first page in the model.
void BM_AllSuppliersLogFirstScreenful(benchmark::State& state) {
  shop();
  for (auto _ : state) {
    Target target;
    QElapsedTimer timer;
    timer.start();
    auto conn = pos::connect_db();
    const qint64 rows = fill(conn, {}, false, target);
    state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    if (rows != PurchaseLogView::kPageSize) state.SkipWithError("short page");
  }
}
BENCHMARK(BM_AllSuppliersLogFirstScreenful)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

POS_WIDGET_BENCHMARK_MAIN()
