// The customers screen on a shop of 50,000 customers and 1,000,000 sales: the customers list
// under each balance filter for every date and for one month, and the sales log of one month,
// each from statement to filled row model against stepping the bare statement in the same run;
// and the first screenful of the whole sales log.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <memory>

#include "core/db.h"
#include "core/schema.h"
#include "customers/crm_table.h"
#include "customers/logic/customer_list.h"
#include "customers/logic/sales_log.h"
#include "customers/sales_log_view.h"
#include "support/temp_program_dir.h"
#include "widget_bench_main.h"

namespace {

using namespace pos::customers;

constexpr int kCustomers = 50000;
constexpr int kSales = 1000000;

// Built in SQL, with the sales indexes made afresh afterwards by the schema set-up: a million
// inserts into random places of three indexes would take minutes.
void fill_shop() {
  auto conn = pos::connect_db();
  conn.execute_script(
      "DROP INDEX IF EXISTS idx_sales_cust_date_amounts; "
      "DROP INDEX IF EXISTS idx_sales_date");
  conn.execute("DELETE FROM customers");
  conn.execute(
      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
      "INSERT INTO customers (name, phone, debt, credit_limit) "
      "SELECT 'Customer ' || i, printf('05%08d', i), CASE WHEN i % 3 = 0 THEN 0 ELSE i % 500 END, "
      "1000.0 FROM n",
      {kCustomers - 1});
  // 2022-01-01 onwards, one sale every 86 seconds; a quarter of them partly on credit.
  conn.execute(
      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
      "INSERT INTO sales_transactions (customer_name, date, total_amount, paid_amount, "
      "remaining_debt, customer_debt_after, device_type, created_by_name, items_detail) "
      "SELECT 'Customer ' || ((i * 7919) % ?), "
      "datetime('2022-01-01 08:00:00', '+' || (i * 86) || ' seconds'), 100.0 + i % 900, "
      "CASE WHEN i % 4 = 0 THEN (100.0 + i % 900) / 2 ELSE 100.0 + i % 900 END, "
      "CASE WHEN i % 4 = 0 THEN (100.0 + i % 900) / 2 ELSE 0 END, "
      "CASE WHEN i % 4 = 0 THEN (100.0 + i % 900) / 2 ELSE 0 END, 'computer', 'Sam', "
      "'Product ' || (i % 5000) || '#1#' || (100 + i % 900) || '#' || (100 + i % 900) || "
      "'#613' || (i % 5000) FROM n",
      {kSales - 1, kCustomers});
  conn.commit();
  pos::init_db();
  conn.execute("ANALYZE");
}

struct Shop {
  Shop() {
    dir = std::make_unique<pos::test::TempProgramDir>();
    fill_shop();
  }
  std::unique_ptr<pos::test::TempProgramDir> dir;
};

Shop& shop() {
  static Shop s;
  return s;
}

// Steps every row of the statement without reading a column: the floor of any list built on it.
// Prepared once, as the load's connection keeps its statements prepared; bound at each run.
class BareStatement {
 public:
  BareStatement(pos::db::Connection& conn, const Statement& st) : st_(st) {
    const QByteArray sql = st.sql.toUtf8();
    sqlite3_prepare_v2(conn.handle(), sql.constData(), -1, &stmt_, nullptr);
  }
  BareStatement(const BareStatement&) = delete;
  BareStatement& operator=(const BareStatement&) = delete;
  ~BareStatement() { sqlite3_finalize(stmt_); }

  qint64 step() {
    for (int i = 0; i < st_.params.size(); ++i) {
      const QVariant& v = st_.params[i];
      if (v.typeId() == QMetaType::QString) {
        const QByteArray text = v.toString().toUtf8();
        sqlite3_bind_text(stmt_, i + 1, text.constData(), text.size(), SQLITE_TRANSIENT);
      } else {
        sqlite3_bind_int64(stmt_, i + 1, v.toLongLong());
      }
    }
    qint64 rows = 0;
    while (sqlite3_step(stmt_) == SQLITE_ROW) ++rows;
    sqlite3_reset(stmt_);
    return rows;
  }

 private:
  Statement st_;
  sqlite3_stmt* stmt_ = nullptr;
};

// What a load ends with in the view: the records kept, the table given one row per record.
struct CustomersTarget {
  std::vector<CustomerListRow> records;
  std::unique_ptr<pos::CrmTable> table =
      std::make_unique<pos::CrmTable>(nullptr, customer_column_defs(), true, 60, 0, QSize(80, 32));
};

qint64 fill_customers(pos::db::Connection& conn, const CustomerFilter& filter,
                      CustomersTarget& target) {
  target.records = load_customer_rows(conn, filter);
  target.table->reserve_rows(static_cast<int>(target.records.size()));
  for (int i = 0; i < static_cast<int>(target.records.size()); ++i) {
    target.table->add_row(target.records[i].id, i);
  }
  target.table->model()->flush();
  return target.table->row_count();
}

struct SalesTarget {
  std::vector<SalesLogRow> records;
  std::unique_ptr<pos::CrmTable> table =
      std::make_unique<pos::CrmTable>(nullptr, sales_log_column_defs(), true, 55, 3, QSize(70, 30));
};

// Batches of `batch` rows as the view asks for them, until `all` or after the first.
qint64 fill_sales(pos::db::Connection& conn, const SalesLogFilter& filter, int batch, bool all,
                  SalesTarget& target) {
  std::optional<SalesLogCursor> after;
  for (;;) {
    std::vector<SalesLogRow> rows = load_sales_log_rows(conn, filter, after, batch);
    const int count = static_cast<int>(rows.size());
    pos::SalesLogView::append_batch(*target.table, target.records, std::move(rows));
    if (!all || count < batch) break;
    after = SalesLogCursor{target.records.back().date, target.records.back().id};
  }
  target.table->model()->flush();
  return target.table->row_count();
}

// Each iteration steps the bare statement, then runs the full load into a fresh target made
// (and destroyed) outside the timing.
template <class Target, class Full>
void against_bare(benchmark::State& state, const Statement& st, Full full) {
  auto conn = pos::connect_db();
  BareStatement bare_statement(conn, st);
  double bare_total = 0;
  double full_total = 0;
  for (auto _ : state) {
    auto target = std::make_unique<Target>();
    QElapsedTimer timer;
    timer.start();
    const qint64 bare_rows = bare_statement.step();
    const double bare = timer.nsecsElapsed() / 1e9;
    timer.restart();
    const qint64 rows = full(conn, *target);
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

const BalanceFilter kBalances[] = {BalanceFilter::all, BalanceFilter::has_debt,
                                   BalanceFilter::zero};

// range(0): balance filter; range(1): 0 every date ("all"), 1 the month of May 2024.
void BM_CustomersList(benchmark::State& state) {
  shop();
  CustomerFilter filter;
  filter.balance = kBalances[state.range(0)];
  filter.from_date = state.range(1) ? "2024-05-01" : "2000-01-01";
  filter.to_date = state.range(1) ? "2024-05-31" : "2026-12-26";
  state.SetLabel(std::string(state.range(1) ? "month" : "all") + " / balance " +
                 std::to_string(state.range(0)));
  against_bare<CustomersTarget>(state, customers_query(filter),
                                [&filter](pos::db::Connection& conn, CustomersTarget& target) {
                                  return fill_customers(conn, filter, target);
                                });
}
BENCHMARK(BM_CustomersList)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

SalesLogFilter month() {
  SalesLogFilter filter;
  filter.from_date = "2024-05-01";
  filter.to_date = "2024-05-31";
  return filter;
}

// The month as the view shows it: the first batch, against the same statement with its limit.
void BM_SalesLogMonthFirstBatch(benchmark::State& state) {
  shop();
  const SalesLogFilter filter = month();
  against_bare<SalesTarget>(
      state, sales_log_query(filter, std::nullopt, pos::SalesLogView::kBatchSize),
      [&filter](pos::db::Connection& conn, SalesTarget& target) {
        return fill_sales(conn, filter, pos::SalesLogView::kBatchSize, false, target);
      });
}
// A batch is a fraction of a millisecond: enough runs that a busy machine's noise averages out.
BENCHMARK(BM_SalesLogMonthFirstBatch)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

// The whole month, scrolled to its end batch by batch, against its one bare statement.
void BM_SalesLogMonthAllBatches(benchmark::State& state) {
  shop();
  const SalesLogFilter filter = month();
  against_bare<SalesTarget>(
      state, sales_log_query(filter), [&filter](pos::db::Connection& conn, SalesTarget& target) {
        return fill_sales(conn, filter, pos::SalesLogView::kBatchSize, true, target);
      });
}
BENCHMARK(BM_SalesLogMonthAllBatches)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The whole log: what the user waits for before the first screenful shows.
void BM_SalesLogAllFirstScreenful(benchmark::State& state) {
  shop();
  for (auto _ : state) {
    SalesTarget target;
    QElapsedTimer timer;
    timer.start();
    auto conn = pos::connect_db();
    const qint64 rows = fill_sales(conn, {}, pos::SalesLogView::kBatchSize, false, target);
    state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    if (rows != 200) state.SkipWithError("short batch");
  }
}
BENCHMARK(BM_SalesLogAllFirstScreenful)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

POS_WIDGET_BENCHMARK_MAIN()
