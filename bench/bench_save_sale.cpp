// Saving a 20-line credit sale through the sale store, against a bare SQLite transaction that
// writes the same rows and columns (20 stock updates with their unsent marks, the sale row with
// its identity, the debt, the log row), in the same run: once on a connection kept open, once on
// a connection of its own per sale.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "bare_sqlite.h"
#include "core/db.h"
#include "core/device_id.h"
#include "sales/logic/sale_store.h"
#include "support/temp_program_dir.h"

namespace {

constexpr int kLines = 20;

void fill_shop() {
  auto conn = pos::connect_db();
  for (int i = 0; i < 2000; ++i) {
    conn.execute(
        "INSERT INTO products (barcode, name, price, stock, unit, can_sell_carton) "
        "VALUES (?, ?, ?, 1000000, ?, ?)",
        {QString("B%1").arg(i), QString("منتج %1").arg(i), 10.0 + i % 50,
         QStringLiteral("كرتون|12"), i % 2});
  }
  conn.execute(
      "INSERT INTO customers (name, debt, allow_credit, credit_limit) "
      "VALUES ('زبون', 0, 1, 0)");
  conn.commit();
}

pos::sales::SaleRequest request() {
  pos::sales::SaleRequest r;
  for (int i = 0; i < kLines; ++i) {
    const QString name = QString("منتج %1").arg(i * 37);
    r.lines.append(pos::sales::cart_line(i % 4 == 0 ? name + QStringLiteral(" (كرتون)") : name, 2.0,
                                         12.5, QString("B%1").arg(i * 37)));
  }
  r.customer = QStringLiteral("زبون");
  r.payment_label = QStringLiteral("نقد");
  r.paid_text = "100";
  r.employee_name = "bench";
  r.employee_id = 1;
  return r;
}

// What one sale asks of SQLite: its distinct statements, how often they run, and their steps
// (one per run and one per row).
struct SaleTrace {
  std::set<std::string> statements;
  int runs = 0;
  int rows = 0;
};

int trace_statement(unsigned event, void* context, void* statement, void*) {
  auto* trace = static_cast<SaleTrace*>(context);
  if (event == SQLITE_TRACE_ROW) {
    ++trace->rows;
  } else {
    ++trace->runs;
    trace->statements.insert(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
  }
  return 0;
}

void count_statements(benchmark::State& state, const pos::sales::SaleRequest& r) {
  SaleTrace trace;
  const pos::sales::ConnectionFactory traced = [&trace] {
    auto conn = pos::connect_db();
    sqlite3_trace_v2(conn.handle(), SQLITE_TRACE_PROFILE | SQLITE_TRACE_ROW, &trace_statement,
                     &trace);
    return conn;
  };
  pos::sales::save_sale(traced, r);
  sqlite3_trace_v2(pos::connect_db().handle(), 0, nullptr, nullptr);
  state.counters["statements"] = double(trace.statements.size());
  state.counters["runs"] = trace.runs;
  state.counters["steps"] = trace.runs + trace.rows;
}

void BM_SaveSale20Lines(benchmark::State& state) {
  pos::test::TempProgramDir dir;
  fill_shop();
  const auto r = request();
  const pos::sales::ConnectionFactory connect = [] { return pos::connect_db(); };
  // The running program always holds a settings connection, so closing the sale's connection
  // never checkpoints and removes the journal.
  auto settings = pos::connect_db();
  settings.scalar("SELECT 1");
  for (auto _ : state) {
    auto result = pos::sales::save_sale(connect, r);
    benchmark::DoNotOptimize(result.sale->id);
  }
  count_statements(state, r);
}
BENCHMARK(BM_SaveSale20Lines)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// What the floor needs to know beforehand to write a sale's identity: this computer's device id
// and the id the next sale takes.
struct BareIds {
  QByteArray device;
  qint64 next_id = 1;
};

BareIds bare_ids() {
  auto conn = pos::connect_db();
  BareIds ids{pos::current_device_id(conn).toUtf8(),
              conn.scalar("SELECT COALESCE(MAX(id), 0) + 1 FROM sales_transactions").toLongLong()};
  conn.commit();
  return ids;
}

// One sale's rows written with the C API: BEGIN, the 20 stock updates, the debt, the sale row,
// the log row, COMMIT, on statements prepared once per connection. The stock updates mark each
// product unsent as the program does (a stock-only change unless an edit waits), and the sale
// row carries its identity, made here from what the floor knows. With `reads`, the transaction
// first reads what a sale cannot know beforehand: the customer's account, and the units and names
// of the lines' products, which decide how many pieces a line moves.
class BareWriter {
 public:
  BareWriter(const pos::sales::SaleRequest& r, BareIds& ids, bool reads = false)
      : ids_(ids), reads_(reads) {
    stock_ = db_.prepare(
        "UPDATE products SET stock = stock - ?, carton_stock = CASE WHEN can_sell_carton "
        "THEN (stock - ?) / ? ELSE carton_stock END, pending_stock_only = CASE WHEN "
        "is_synced = 0 OR is_synced IS NULL THEN COALESCE(pending_stock_only, 0) ELSE 1 END, "
        "is_synced = 0, last_updated = ? WHERE barcode = ?");
    sale_ = db_.prepare(
        "INSERT INTO sales_transactions (id, service_key, customer_name, total_amount, "
        "paid_amount, remaining_debt, payment_method, items_detail, date, due_date, "
        "device_type, created_by_name, employee_id, is_synced, customer_debt_after, shift_id) "
        "VALUES (?, ?, ?, 500, 100, 400, ?, ?, ?, NULL, 'computer', ?, 1, 0, 0, NULL)");
    debt_ = db_.prepare("UPDATE customers SET debt = debt + 400 WHERE name = ?");
    log_ = db_.prepare(
        "INSERT INTO activity_log (user_name, action_type, entity_type, entity_name, details, "
        "is_synced) VALUES (?, ?, ?, ?, ?, 0)");
    account_ = db_.prepare("SELECT debt, allow_credit, credit_limit FROM customers WHERE name = ?");
    std::string marks;
    for (int i = 0; i < kLines; ++i) marks += i ? ",?" : "?";
    products_ =
        db_.prepare(("SELECT barcode, unit, name, name_en, name_fr, price, cost, stock FROM "
                     "products WHERE barcode IN (" +
                     marks + ")")
                        .c_str());
    customer_ = r.customer.toUtf8();
    detail_ = pos::sales::items_detail_text(r.lines).toUtf8();
    for (const auto& line : r.lines) barcodes_.push_back(line.barcode.toUtf8());
  }

  void write() {
    const QByteArray stamp = "2026-01-01 10:00:00";
    db_.exec(reads_ ? "BEGIN IMMEDIATE" : "BEGIN");
    if (reads_) read();
    for (const QByteArray& b : barcodes_) {
      sqlite3_bind_double(stock_, 1, 2.0);
      sqlite3_bind_double(stock_, 2, 2.0);
      sqlite3_bind_double(stock_, 3, 12.0);
      db_.text(stock_, 4, stamp);
      db_.text(stock_, 5, b);
      db_.run(stock_);
    }
    db_.text(debt_, 1, customer_);
    db_.run(debt_);
    const qint64 id = ids_.next_id++;
    sqlite3_bind_int64(sale_, 1, id);
    db_.text(sale_, 2, ids_.device + ":sales_transactions:" + QByteArray::number(id));
    db_.text(sale_, 3, customer_);
    db_.text(sale_, 4, "نقد");
    db_.text(sale_, 5, detail_);
    db_.text(sale_, 6, stamp);
    db_.text(sale_, 7, "bench");
    db_.run(sale_);
    db_.text(log_, 1, "bench#computer");
    db_.text(log_, 2, "بيع");
    db_.text(log_, 3, "فاتورة");
    db_.text(log_, 4, "1");
    db_.text(log_, 5, "details");
    db_.run(log_);
    db_.exec("COMMIT");
  }

 private:
  // The account's three values and each product's texts, taken off the row as a reader would.
  void read() {
    db_.text(account_, 1, customer_);
    pos::bench::check(sqlite3_step(account_), db_.handle());
    double taken = sqlite3_column_double(account_, 0) + sqlite3_column_double(account_, 2) +
                   sqlite3_column_int(account_, 1);
    sqlite3_reset(account_);
    for (int i = 0; i < kLines; ++i) db_.text(products_, i + 1, barcodes_[size_t(i)]);
    while (sqlite3_step(products_) == SQLITE_ROW) {
      for (int c = 0; c < 5; ++c) {
        benchmark::DoNotOptimize(sqlite3_column_text(products_, c));
        taken += sqlite3_column_bytes(products_, c);
      }
      for (int c = 5; c < 8; ++c) taken += sqlite3_column_double(products_, c);
    }
    sqlite3_reset(products_);
    benchmark::DoNotOptimize(taken);
  }

  pos::bench::BareDb db_;
  BareIds& ids_;
  bool reads_ = false;
  sqlite3_stmt* account_ = nullptr;
  sqlite3_stmt* products_ = nullptr;
  sqlite3_stmt* stock_ = nullptr;
  sqlite3_stmt* sale_ = nullptr;
  sqlite3_stmt* debt_ = nullptr;
  sqlite3_stmt* log_ = nullptr;
  QByteArray customer_, detail_;
  std::vector<QByteArray> barcodes_;
};

// The bare transaction on one connection kept open for the whole run.
void BM_BareTransaction20Lines(benchmark::State& state) {
  pos::test::TempProgramDir dir;
  fill_shop();
  BareIds ids = bare_ids();
  BareWriter writer(request(), ids);
  for (auto _ : state) writer.write();
}
BENCHMARK(BM_BareTransaction20Lines)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same with the sale's two reads first, on the write lock as the sale takes it.
void BM_BareTransactionWithReads20Lines(benchmark::State& state) {
  pos::test::TempProgramDir dir;
  fill_shop();
  BareIds ids = bare_ids();
  BareWriter writer(request(), ids, true);
  for (auto _ : state) writer.write();
}
BENCHMARK(BM_BareTransactionWithReads20Lines)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The bare transaction on a connection of its own, opened and closed around it, as every
// operation of the program does.
void BM_BareTransactionOwnConnection20Lines(benchmark::State& state) {
  pos::test::TempProgramDir dir;
  fill_shop();
  auto settings = pos::connect_db();
  settings.scalar("SELECT 1");
  const auto r = request();
  BareIds ids = bare_ids();
  for (auto _ : state) BareWriter(r, ids).write();
}
BENCHMARK(BM_BareTransactionOwnConnection20Lines)->Unit(benchmark::kMillisecond)->MinTime(3.0);

double median_ms(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times.empty() ? 0.0 : 1000.0 * times[times.size() / 2];
}

// The sale and both floors taken in turn, each in a program folder of its own on the same disk,
// so a slow spell of the disk or the machine falls on all three alike: "ratio" is the sale's
// median over the floor's, "ratio_with_reads" over the floor that also reads.
void BM_SaleBesideItsFloors(benchmark::State& state) {
  pos::test::TempProgramDir floor_dir;
  fill_shop();
  BareIds floor_ids = bare_ids();
  BareWriter floor(request(), floor_ids);
  pos::test::TempProgramDir reads_dir;
  fill_shop();
  BareIds reads_ids = bare_ids();
  BareWriter floor_with_reads(request(), reads_ids, true);
  // The sale's folder last: the program's connections go to the folder made last.
  pos::test::TempProgramDir sale_dir;
  fill_shop();
  auto settings = pos::connect_db();
  settings.scalar("SELECT 1");
  const auto r = request();
  const pos::sales::ConnectionFactory connect = [] { return pos::connect_db(); };
  std::vector<double> sale, bare, reads;
  using Clock = std::chrono::steady_clock;
  const auto seconds = [](Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
  };
  for (auto _ : state) {
    auto start = Clock::now();
    auto result = pos::sales::save_sale(connect, r);
    benchmark::DoNotOptimize(result.sale->id);
    sale.push_back(seconds(start));
    start = Clock::now();
    floor.write();
    bare.push_back(seconds(start));
    start = Clock::now();
    floor_with_reads.write();
    reads.push_back(seconds(start));
  }
  state.counters["sale_ms"] = median_ms(sale);
  state.counters["floor_ms"] = median_ms(bare);
  state.counters["floor_with_reads_ms"] = median_ms(reads);
  state.counters["ratio"] = median_ms(sale) / median_ms(bare);
  state.counters["ratio_with_reads"] = median_ms(sale) / median_ms(reads);
}
BENCHMARK(BM_SaleBesideItsFloors)->Unit(benchmark::kMillisecond)->MinTime(6.0);

}  // namespace

BENCHMARK_MAIN();
