// A refused login must not tell whether the name exists: a wrong password for a known name and
// any password for an unknown one take the same time. "known_over_unknown" is the ratio of the
// two in the same run; within 0.8-1.2 holds.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <stdexcept>

#include "core/db.h"
#include "security/logic/login_check.h"
#include "security/logic/password_hash.h"
#include "support/temp_program_dir.h"

namespace {

double seconds_to_refuse(const QString& name, pos::LoginThrottle& throttle) {
  throttle.clear();
  QElapsedTimer timer;
  timer.start();
  const pos::LoginResult r = pos::check_login({name, "wrong", "en", false}, throttle);
  const double t = static_cast<double>(timer.nsecsElapsed()) / 1e9;
  if (r.outcome != pos::LoginOutcome::invalid) throw std::runtime_error("login not refused");
  return t;
}

void BM_LoginRefusalKnownVersusUnknownName(benchmark::State& state) {
  pos::test::TempProgramDir dir;
  {
    auto conn = pos::connect_db();
    conn.execute("INSERT INTO employees (username, password, role) VALUES ('sara', ?, 'cashier')",
                 {pos::hash_password("right")});
    conn.commit();
  }
  pos::LoginThrottle throttle;
  double known = 0;
  double unknown = 0;
  for (auto _ : state) {
    known += seconds_to_refuse("sara", throttle);
    const double t = seconds_to_refuse("nobody", throttle);
    unknown += t;
    state.SetIterationTime(t);
  }
  state.counters["known_over_unknown"] = known / unknown;
}
BENCHMARK(BM_LoginRefusalKnownVersusUnknownName)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);

}  // namespace

BENCHMARK_MAIN();
