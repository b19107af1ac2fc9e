// A 20-line sale saved at the till while a 100,000-product pull is applied on another thread,
// against the same sale saved with no pull, in the same run. Target: the median sale during the
// pull under 5 times the median sale alone, and no sale refused ("database is locked").

#include <benchmark/benchmark.h>

#include "cloud/pulls/pulls.h"
#include "core/db.h"
#include "sale_during_writer.h"
#include "support/temp_program_dir.h"

namespace {

constexpr int kPulledProducts = 100000;

pos::json::Value pulled_products() {
  QByteArray out = "[";
  out.reserve(kPulledProducts * 160);
  for (int i = 0; i < kPulledProducts; ++i) {
    if (i) out += ",";
    out += "{\"barcode\": \"613" + QByteArray::number(1000000000LL + i) +
           "\", \"name\": \"Product " + QByteArray::number(i) + "\", \"category\": \"Category " +
           QByteArray::number(i % 200) + "\", \"price\": " + QByteArray::number(100 + i % 50) +
           ".5, \"cost\": 70, \"stock\": " + QByteArray::number(i % 40) +
           ", \"last_updated\": \"2026-01-01 10:00:00\"}";
  }
  out += "]";
  return *pos::json::parse(QString::fromUtf8(out));
}

void BM_SaleDuringPull(benchmark::State& state) {
  pos::test::TempProgramDir dir;
  pos::bench::fill_till_shop();
  const pos::json::Value answer = pulled_products();
  // The write phase of the products pull: the answer is in memory, as after the network.
  pos::bench::measure_sale_during(state, std::chrono::milliseconds(100), [&]() -> QString {
    auto conn = pos::connect_db();
    pos::cloud::pulls::PullWriter writer(conn);
    pos::cloud::pulls::apply_products(writer, answer);
    writer.commit();
    const int pulled =
        pos::connect_db().scalar("SELECT COUNT(*) FROM products WHERE barcode LIKE '613%'").toInt();
    return pulled == kPulledProducts ? QString()
                                     : QStringLiteral("the pull did not store every product");
  });
}
BENCHMARK(BM_SaleDuringPull)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
