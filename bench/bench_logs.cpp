// The activity log page on a shop's log of a million rows: a reload in "today" mode (statement,
// rows and their display translation) against a plain read of the same columns of the whole
// table, measured in the same run.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include "core/db.h"
#include "core/schema.h"
#include "reminders/logic/log_viewer.h"
#include "support/temp_program_dir.h"

namespace {

constexpr int kRows = 1000000;
// Rows with i from 998000 to 999999 are dated today, so the "today" filter should keep 2,000 of
// 1,000,000, or 0.2%.
constexpr int kToday = 2000;

// Binds i as entity_name, so no two rows are alike. The explicit transaction spares a commit per
// insert, and nothing is kept until the commit at the end.
void fill(pos::db::Connection& conn) {
  conn.execute("BEGIN");
  for (int i = 0; i < kRows; ++i) {
    const bool today = i >= kRows - kToday;
    conn.execute(
        today ? QStringLiteral("INSERT INTO activity_log (user_name, action_type, entity_type, "
                               "entity_name, details, timestamp) VALUES ('Ali#computer', 'بيع', "
                               "'فاتورة بيع', ?, 'details', datetime('now', 'localtime'))")
              : QStringLiteral("INSERT INTO activity_log (user_name, action_type, entity_type, "
                               "entity_name, details, timestamp) VALUES ('Ali#computer', 'بيع', "
                               "'فاتورة بيع', ?, 'details', datetime('now', '-40 days', "
                               "'localtime'))"),
        {QString::number(i)});
  }
  conn.commit();
}

void BM_LogReloadToday(benchmark::State& state) {
  // Declared before any connection so that it outlives them all.
  pos::test::TempProgramDir dir;
  {
    auto conn = pos::connect_db();
    fill(conn);
  }
  double reload_total = 0, bare_total = 0;
  // Built once ahead of the loop, so the timings cover running the query but not composing it.
  const pos::reminders::LogQuery query =
      pos::reminders::build_log_query("", QString::fromUtf8(pos::reminders::kAllActions),
                                      pos::reminders::LogDateMode::Today, "", "");
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    {
      // Opening the connection is timed here and in the plain read below, so both sides of the
      // ratio carry that cost.
      auto conn = pos::connect_db();
      benchmark::DoNotOptimize(pos::reminders::log_rows(conn, query));
    }
    const double took = timer.nsecsElapsed() / 1e9;
    reload_total += took;
    // Only the reload becomes the reported time; the plain read shows up solely through the ratio.
    state.SetIterationTime(took);

    timer.restart();
    {
      auto conn = pos::connect_db();
      qint64 n = 0;
      conn.each_row(QStringLiteral("SELECT id, timestamp, user_name, action_type, entity_type, "
                                   "entity_name, details FROM activity_log"),
                    {}, [&](const pos::db::RowCursor& r) {
                      // Summing the sizes makes the read touch all seven selected columns of each
                      // row.
                      for (int c = 0; c < 7; ++c) n += static_cast<qint64>(r.utf8(c).size());
                    });
      benchmark::DoNotOptimize(n);
    }
    bare_total += timer.nsecsElapsed() / 1e9;
  }
  // A ratio of totals: reloads summing to 10 ms against reads summing to 1000 ms give 0.01.
  state.counters["ratio_to_plain_read"] = reload_total / bare_total;
}
BENCHMARK(BM_LogReloadToday)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
