// A 20-line sale saved at the till while a 200,000-line product import runs on another thread,
// against the same sale saved with no import, in the same run. Target: the median sale during
// the import under 5 times the median sale alone, and no sale refused ("database is locked").

#include <benchmark/benchmark.h>

#include "core/db.h"
#include "products/logic/product_import.h"
#include "sale_during_writer.h"
#include "support/temp_program_dir.h"

namespace {

constexpr int kImportRows = 200000;

QByteArray import_file() {
  QByteArray out = "barcode,name,price,cost,stock,category\n";
  out.reserve(kImportRows * 60);
  for (int i = 0; i < kImportRows; ++i) {
    out += "613" + QByteArray::number(1000000000LL + i) + ",Product " + QByteArray::number(i) +
           "," + QByteArray::number(100 + i % 50) + ".5,70," + QByteArray::number(i % 40) +
           ",Category " + QByteArray::number(i % 200) + "\n";
  }
  return out;
}

void BM_SaleDuringImport(benchmark::State& state) {
  pos::test::TempProgramDir dir;
  pos::bench::fill_till_shop();
  const QByteArray file = import_file();
  // The first sale once the import has begun writing.
  pos::bench::measure_sale_during(state, std::chrono::milliseconds(300), [&]() -> QString {
    auto conn = pos::connect_db();
    const auto result = pos::products::import_products_csv(conn, file);
    return !result.refusal && result.count == kImportRows
               ? QString()
               : QStringLiteral("the import was refused");
  });
}
BENCHMARK(BM_SaleDuringImport)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
