// Parsing stored and received JSON: an object's cost per key must not grow with its size. The
// floor is the same parse of a tenth of the keys in the same run; "per_key_ratio" near 1 is
// linear, a quadratic parser shows about 10.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include "core/json.h"

namespace {

QString object_text(int keys) {
  QString text = "{";
  for (int i = 0; i < keys; ++i) {
    if (i) text += ", ";
    text += QString("\"key_%1\": %2").arg(i).arg(i);
  }
  return text + "}";
}

double seconds_to_parse(const QString& text) {
  QElapsedTimer timer;
  timer.start();
  auto value = pos::json::parse(text);
  benchmark::DoNotOptimize(value);
  return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

void BM_JsonParse40000Keys(benchmark::State& state) {
  const QString small = object_text(4000);
  const QString large = object_text(40000);
  double small_total = 0;
  double large_total = 0;
  for (auto _ : state) {
    small_total += seconds_to_parse(small);
    const double t = seconds_to_parse(large);
    large_total += t;
    state.SetIterationTime(t);
  }
  state.counters["per_key_ratio"] = (large_total / 40000) / (small_total / 4000);
}
BENCHMARK(BM_JsonParse40000Keys)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
