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
#include "customers/logic/customer_list.h"
#include "customers/logic/sales_log.h"
#include "support/temp_program_dir.h"
#include "ui/tree_table_model.h"

namespace {

using namespace pos::customers;

constexpr int kCustomers = 50000;
constexpr int kSales = 1000000;

QString customer_name(int i) { return QString("Customer %1").arg(i); }

void fill_shop() {
  auto conn = pos::connect_db();
  // One transaction of a million rows: a page cache that holds the indexes keeps the log small.
  conn.execute("PRAGMA cache_size = -524288");
  conn.execute("DELETE FROM customers");
  for (int i = 0; i < kCustomers; ++i) {
    conn.execute("INSERT INTO customers (name, phone, debt, credit_limit) VALUES (?, ?, ?, ?)",
                 {customer_name(i), QString("05%1").arg(i, 8, 10, QChar('0')),
                  double((i % 3) ? (i % 500) : 0), 1000.0});
  }
  // 2022-01-01 .. about 2024-09: one sale every ~86 seconds.
  const QDateTime start(QDate(2022, 1, 1), QTime(8, 0));
  for (int i = 0; i < kSales; ++i) {
    const QString date = start.addSecs(qint64(i) * 86).toString("yyyy-MM-dd HH:mm:ss");
    const double total = 100.0 + i % 900;
    const double remaining = (i % 4 == 0) ? total / 2 : 0.0;
    conn.execute(
        "INSERT INTO sales_transactions (customer_name, date, total_amount, paid_amount, "
        "remaining_debt, customer_debt_after, device_type, created_by_name, items_detail) "
        "VALUES (?, ?, ?, ?, ?, ?, 'computer', 'Sam', ?)",
        {customer_name((i * 7919) % kCustomers), date, total, total - remaining, remaining,
         remaining, QString("Product %1#1#%2#%2#613%1").arg(i % 5000).arg(total)});
  }
  conn.commit();
  conn.execute("PRAGMA cache_size = -2000");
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
qint64 step_bare(pos::db::Connection& conn, const Statement& st) {
  sqlite3_stmt* stmt = nullptr;
  const QByteArray sql = st.sql.toUtf8();
  sqlite3_prepare_v2(conn.handle(), sql.constData(), -1, &stmt, nullptr);
  for (int i = 0; i < st.params.size(); ++i) {
    const QVariant& v = st.params[i];
    if (v.typeId() == QMetaType::QString) {
      const QByteArray text = v.toString().toUtf8();
      sqlite3_bind_text(stmt, i + 1, text.constData(), text.size(), SQLITE_TRANSIENT);
    } else {
      sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
    }
  }
  qint64 rows = 0;
  while (sqlite3_step(stmt) == SQLITE_ROW) ++rows;
  sqlite3_finalize(stmt);
  return rows;
}

QStringList model_columns(int n) {
  QStringList cols;
  for (int i = 0; i < n; ++i) cols << QString("c%1").arg(i);
  return cols;
}

const QStringList kCustomerKeys = {"actions",    "invoices", "sales", "new_debt",
                                   "price_type", "status",   "term",  "debt",
                                   "limit",      "phone",    "name"};

qint64 fill_customers(pos::db::Connection& conn, const CustomerFilter& filter) {
  pos::TreeTableModel model(model_columns(kCustomerKeys.size() + 1));
  for (const CustomerListRow& row : load_customer_rows(conn, filter)) {
    const CustomerCells cells = customer_cells(row);
    QVariantList values;
    for (const QString& key : kCustomerKeys) values << cells.text.value(key);
    values << (cells.debt_red ? QStringLiteral("1") : QString());
    model.insert(values, {}, QString::number(row.id));
  }
  model.flush();
  return model.size();
}

qint64 fill_sales(pos::db::Connection& conn, const SalesLogFilter& filter, int limit) {
  pos::TreeTableModel model(model_columns(9));
  for (const SalesLogRow& row : load_sales_log_rows(conn, filter, std::nullopt, limit)) {
    const SalesLogCells c = sales_log_cells(row);
    model.insert({QString(), c.user, c.remaining, c.paid, c.total, c.customer, c.invoice_no,
                  c.datetime, c.remaining_red ? QStringLiteral("1") : QString()},
                 {}, QString::number(row.id));
  }
  model.flush();
  return model.size();
}

template <class Full>
void against_bare(benchmark::State& state, const Statement& st, Full full) {
  auto conn = pos::connect_db();
  double bare_total = 0;
  double full_total = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    const qint64 bare_rows = step_bare(conn, st);
    const double bare = timer.nsecsElapsed() / 1e9;
    timer.restart();
    const qint64 rows = full(conn);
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
  against_bare(state, customers_query(filter),
               [&filter](pos::db::Connection& conn) { return fill_customers(conn, filter); });
}
BENCHMARK(BM_CustomersList)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_SalesLogMonth(benchmark::State& state) {
  shop();
  SalesLogFilter filter;
  filter.from_date = "2024-05-01";
  filter.to_date = "2024-05-31";
  against_bare(state, sales_log_query(filter),
               [&filter](pos::db::Connection& conn) { return fill_sales(conn, filter, 0); });
}
BENCHMARK(BM_SalesLogMonth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The whole log: what the user waits for before the first screenful shows.
void BM_SalesLogAllFirstScreenful(benchmark::State& state) {
  shop();
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    auto conn = pos::connect_db();
    const qint64 rows = fill_sales(conn, {}, 200);
    state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    if (rows != 200) state.SkipWithError("short batch");
  }
}
BENCHMARK(BM_SalesLogAllFirstScreenful)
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
