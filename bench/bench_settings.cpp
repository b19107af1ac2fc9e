// The settings window builds each page from one read of the settings table: the page's reads
// through its cache (one load, then lookups) against the same keys read one connection each,
// and against the bare "all settings" statement, measured in the same run.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QStringList>

#include "core/db.h"
#include "settings/logic/settings_cache.h"
#include "support/temp_program_dir.h"

namespace {

// What the application and store pages read while they build.
const QStringList kPageKeys = {"date_format",
                               "time_format",
                               "currency",
                               "decimal_places",
                               "zakat_nisab",
                               "language",
                               "appearance_mode",
                               "debt_notifications_enabled",
                               "debt_notification_interval",
                               "store_name",
                               "store_phone",
                               "store_email",
                               "store_address",
                               "commercial_register_no",
                               "store_tax_no",
                               "statistical_id_no",
                               "bank_account_no",
                               "store_logo"};

void BM_SettingsPageBuildReads(benchmark::State& state) {
  pos::test::TempProgramDir dir;
  // A shop's table after a few years: every page's keys plus many others.
  {
    auto conn = pos::connect_db();
    for (int i = 0; i < 300; ++i) pos::set_setting(conn, QString("extra_%1").arg(i), "value");
    conn.commit();
  }
  double cache_total = 0, per_key_total = 0, bare_total = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    pos::settings::SettingsPageCache cache;
    cache.load();
    for (const QString& key : kPageKeys) benchmark::DoNotOptimize(cache.get_setting(key));
    const double took = timer.nsecsElapsed() / 1e9;
    cache_total += took;
    state.SetIterationTime(took);

    timer.restart();
    for (const QString& key : kPageKeys) benchmark::DoNotOptimize(pos::get_setting(key));
    per_key_total += timer.nsecsElapsed() / 1e9;

    timer.restart();
    {
      auto conn = pos::connect_db();
      benchmark::DoNotOptimize(pos::all_settings(conn));
    }
    bare_total += timer.nsecsElapsed() / 1e9;
  }
  state.counters["per_key_ratio"] = per_key_total / cache_total;
  state.counters["ratio_to_bare"] = cache_total / bare_total;
}
BENCHMARK(BM_SettingsPageBuildReads)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
