// The write phase of a first sales pull (an empty history taking the service's list) at 10,000,
// 30,000 and 100,000 sales, each against the 10,000 run of the same run: "growth_30k" and
// "growth_100k" are the time per sale over the time per sale at 10,000. Once with look-alikes
// (300 customers, each at one of 100 time stamps with one total: every sale has hundreds of
// twins) and once with every sale at its own time stamp; then the same look-alike sales each
// with a payment of its customer, amount and time stamp, the customers known here. Target: each
// growth under 1.3.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "cloud/pulls/pulls.h"
#include "core/db.h"
#include "core/json.h"
#include "support/temp_program_dir.h"

namespace {

constexpr int kSizes[] = {10000, 30000, 100000};

QByteArray stamp_of(int second) {
  return QStringLiteral("2026-%1-%2 %3:%4:%5")
      .arg(1 + second / (28 * 86400) % 12, 2, 10, QLatin1Char('0'))
      .arg(1 + second / 86400 % 28, 2, 10, QLatin1Char('0'))
      .arg(second / 3600 % 24, 2, 10, QLatin1Char('0'))
      .arg(second / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(second % 60, 2, 10, QLatin1Char('0'))
      .toUtf8();
}

pos::json::Value sales_answer(int count, bool twins, bool payments) {
  QByteArray out = "{\"sales\": [";
  out.reserve(qsizetype(count) * (payments ? 340 : 260));
  for (int i = 0; i < count; ++i) {
    if (i) out += ",";
    const int customer = i % 300;
    const int second = twins ? i % 100 : i;
    const QByteArray stamp = stamp_of(second);
    out += "{\"id\": \"r" + QByteArray::number(i) + "\", \"customer_name\": \"Customer " +
           QByteArray::number(customer) +
           "\", \"total_amount\": " + QByteArray::number(100 + customer) +
           ", \"paid_amount\": " + QByteArray::number(100 + customer) +
           ", \"remaining_debt\": 0, \"payment_method\": \"cash\", \"date\": \"" + stamp +
           "\", \"items_detail\": [{\"name\": \"Tea\", \"quantity\": 1, \"price\": " +
           QByteArray::number(100 + customer) + ", \"barcode\": \"T1\"}]}";
  }
  out += "], \"payments\": [";
  for (int i = 0; payments && i < count; ++i) {
    if (i) out += ",";
    const int customer = i % 300;
    out += "{\"customer_name\": \"Customer " + QByteArray::number(customer) +
           "\", \"amount\": " + QByteArray::number(10 + customer) + ", \"date\": \"" +
           stamp_of(twins ? i % 100 : i) + "\", \"note\": \"\"}";
  }
  out += "]}";
  return *pos::json::parse(QString::fromUtf8(out));
}

double thread_cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// What one pull asked of SQLite: pages read from the files (missed in its page cache), pages
// written to the journal, pages written to the files (the journal's and, at its checkpoints, the
// database's), and commits.
struct PullWork {
  int reads = 0;
  int writes = 0;
  double file_pages = 0;
  int commits = 0;
};

// Bytes this thread has written to files so far; 0 where the system does not tell.
long long thread_bytes_written() {
  std::ifstream io("/proc/thread-self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value)
    if (key == "wchar:") return value;
  return 0;
}

int count_commit(void* commits) {
  ++*static_cast<int*>(commits);
  return 0;
}

int db_status(sqlite3* db, int what) {
  int now = 0, high = 0;
  sqlite3_db_status(db, what, &now, &high, 0);
  return now;
}

// Seconds to apply `answer` to a fresh program folder; `cpu` gets this thread's share of them.
double first_pull_seconds(const pos::json::Value& answer, int expected, bool payments, double& cpu,
                          PullWork& work, QString& fault) {
  pos::test::TempProgramDir dir;
  if (payments) {
    auto conn = pos::connect_db();
    pos::db::WriteTransaction txn(conn);
    for (int c = 0; c < 300; ++c)
      conn.execute("INSERT INTO customers (name, is_synced) VALUES (?, 1)",
                   {QString("Customer %1").arg(c)});
    txn.commit();
  }
  const double cpu_start = thread_cpu_seconds();
  const auto start = std::chrono::steady_clock::now();
  {
    auto conn = pos::connect_db();
    sqlite3* db = conn.handle();
    const int reads = db_status(db, SQLITE_DBSTATUS_CACHE_MISS);
    const int writes = db_status(db, SQLITE_DBSTATUS_CACHE_WRITE);
    const long long written = thread_bytes_written();
    sqlite3_commit_hook(db, &count_commit, &work.commits);
    pos::cloud::pulls::PullWriter writer(conn);
    pos::cloud::pulls::apply_sales_and_payments(writer, answer);
    writer.commit();
    sqlite3_commit_hook(db, nullptr, nullptr);
    work.reads = db_status(db, SQLITE_DBSTATUS_CACHE_MISS) - reads;
    work.writes = db_status(db, SQLITE_DBSTATUS_CACHE_WRITE) - writes;
    work.file_pages = double(thread_bytes_written() - written) / 4096;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  cpu = thread_cpu_seconds() - cpu_start;
  auto conn = pos::connect_db();
  if (conn.scalar("SELECT COUNT(*) FROM sales_transactions").toInt() != expected)
    fault = QStringLiteral("the pull did not store every sale");
  if (payments && conn.scalar("SELECT COUNT(*) FROM customer_payments").toInt() != expected)
    fault = QStringLiteral("the pull did not store every payment");
  return seconds;
}

void BM_FirstSalesPullGrowth(benchmark::State& state) {
  const bool twins = state.range(0) != 0;
  const bool payments = state.range(1) != 0;
  double per_sale[3] = {0, 0, 0};
  double cpu_per_sale[3] = {0, 0, 0};
  PullWork work[3];
  QString fault;
  for (auto _ : state) {
    std::vector<pos::json::Value> answers;
    for (const int size : kSizes) answers.push_back(sales_answer(size, twins, payments));
    struct Run {
      double seconds = 0;
      double cpu = 0;
      PullWork work;
    };
    // This machine's speed moves by half within seconds, and one slow spell of the disk moved a
    // pull's time by as much: each size is taken three times, the sizes in turn so that every
    // size meets the same spells, and its median run kept.
    std::vector<Run> runs[3];
    for (int round = 0; round < 3; ++round)
      for (int i = 0; i < 3; ++i) {
        Run run;
        run.seconds = first_pull_seconds(answers[i], kSizes[i], payments, run.cpu, run.work, fault);
        runs[i].push_back(run);
      }
    for (int i = 0; i < 3; ++i) {
      std::sort(runs[i].begin(), runs[i].end(),
                [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
      const Run& median = runs[i][runs[i].size() / 2];
      per_sale[i] = median.seconds / kSizes[i];
      cpu_per_sale[i] = median.cpu / kSizes[i];
      work[i] = median.work;
    }
  }
  state.counters["ms_10k"] = 1000 * per_sale[0] * kSizes[0];
  state.counters["ms_30k"] = 1000 * per_sale[1] * kSizes[1];
  state.counters["ms_100k"] = 1000 * per_sale[2] * kSizes[2];
  state.counters["growth_30k"] = per_sale[1] / per_sale[0];
  state.counters["growth_100k"] = per_sale[2] / per_sale[0];
  // The same without the waits for the disk, which a loaded machine makes noisy.
  state.counters["cpu_growth_30k"] = cpu_per_sale[1] / cpu_per_sale[0];
  state.counters["cpu_growth_100k"] = cpu_per_sale[2] / cpu_per_sale[0];
  // Why a sale costs more in a longer pull: the pages it reads and writes, and how many sales
  // share a commit.
  for (int i = 0; i < 3; i += 2) {
    const std::string at = i == 0 ? "_10k" : "_100k";
    state.counters["reads" + at] = double(work[i].reads) / kSizes[i];
    state.counters["writes" + at] = double(work[i].writes) / kSizes[i];
    state.counters["file_writes" + at] = work[i].file_pages / kSizes[i];
    state.counters["per_commit" + at] = double(kSizes[i]) / std::max(1, work[i].commits);
  }
  if (!fault.isEmpty()) state.SkipWithError(fault.toStdString().c_str());
}
BENCHMARK(BM_FirstSalesPullGrowth)
    ->ArgNames({"twins", "payments"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
