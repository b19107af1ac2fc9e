// Importing 100,000 products from a CSV file into an empty shop, against the floor of the same
// rows split at their commas and written with one plain INSERT each in one transaction through
// the C API, in the same run. Target: under 2 times the floor.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QHash>
#include <memory>

#include "bare_sqlite.h"
#include "core/db.h"
#include "products/logic/product_import.h"
#include "support/temp_program_dir.h"

namespace {

constexpr int kCategories = 200;

// Every column the import reads, the category by name; no quoting needed.
QByteArray make_file(int rows) {
  QByteArray out =
      "barcode,name,price,cost,stock,category,price_special,price_wholesale,"
      "price_semi_wholesale\n";
  out.reserve(rows * 90);
  for (int i = 0; i < rows; ++i) {
    out += "613" + QByteArray::number(1000000000LL + i) + ",Product " + QByteArray::number(i) +
           " \xd9\x85\xd9\x86\xd8\xaa\xd8\xac," + QByteArray::number(100 + i % 50) + ".5," +
           QByteArray::number(70 + i % 7) + "," + QByteArray::number(i % 40) + ",Category " +
           QByteArray::number(i % kCategories) + ",95.25,80,90\n";
  }
  return out;
}

// The floor: lines split at "\n" and ",", numbers read with strtod, categories created once
// each, one INSERT per line, one transaction.
void bare_import(const QByteArray& file) {
  pos::bench::BareDb db;
  sqlite3_stmt* insert = db.prepare(
      "INSERT INTO products (barcode, name, price, cost, stock, category_id, price_special, "
      "price_wholesale, price_semi_wholesale) VALUES (?,?,?,?,?,?,?,?,?)");
  sqlite3_stmt* category = db.prepare("INSERT INTO categories (name) VALUES (?)");
  QHash<QByteArray, qint64> categories;
  db.exec("BEGIN IMMEDIATE");
  const QList<QByteArray> lines = file.split('\n');
  for (qsizetype l = 1; l < lines.size(); ++l) {
    if (lines[l].isEmpty()) continue;
    const QList<QByteArray> f = lines[l].split(',');
    auto it = categories.find(f[5]);
    if (it == categories.end()) {
      pos::bench::BareDb::text(category, 1, f[5]);
      db.run(category);
      it = categories.insert(f[5], sqlite3_last_insert_rowid(db.handle()));
    }
    pos::bench::BareDb::text(insert, 1, f[0]);
    pos::bench::BareDb::text(insert, 2, f[1]);
    sqlite3_bind_double(insert, 3, std::strtod(f[2].constData(), nullptr));
    sqlite3_bind_double(insert, 4, std::strtod(f[3].constData(), nullptr));
    sqlite3_bind_int64(insert, 5, std::strtoll(f[4].constData(), nullptr, 10));
    sqlite3_bind_int64(insert, 6, *it);
    sqlite3_bind_double(insert, 7, std::strtod(f[6].constData(), nullptr));
    sqlite3_bind_double(insert, 8, std::strtod(f[7].constData(), nullptr));
    sqlite3_bind_double(insert, 9, std::strtod(f[8].constData(), nullptr));
    db.run(insert);
  }
  db.exec("COMMIT");
}

void BM_ImportProducts(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const QByteArray file = make_file(rows);
  double bare_total = 0;
  double import_total = 0;
  for (auto _ : state) {
    {
      pos::test::TempProgramDir dir;
      QElapsedTimer timer;
      timer.start();
      bare_import(file);
      bare_total += timer.nsecsElapsed() / 1e9;
    }
    pos::test::TempProgramDir dir;
    QElapsedTimer timer;
    timer.start();
    auto conn = pos::connect_db();
    const auto result = pos::products::import_products_csv(conn, file);
    const double took = timer.nsecsElapsed() / 1e9;
    if (result.refusal || result.count != rows) state.SkipWithError("the import was refused");
    import_total += took;
    state.SetIterationTime(took);
  }
  state.counters["bare_ms"] = bare_total * 1000 / static_cast<double>(state.iterations());
  state.counters["ratio"] = import_total / bare_total;
}
BENCHMARK(BM_ImportProducts)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
