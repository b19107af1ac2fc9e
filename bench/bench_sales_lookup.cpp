// The sales screen's look-ups on a shop of 100,000 products: a scan with its price, a name
// search for the grid, and one category of 500 products; and how the same look-ups grow on a
// shop of 1,000,000 products, measured in the same run.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "catalog/logic/product_lookup.h"
#include "core/db.h"
#include "core/product_search.h"
#include "core/schema.h"
#include "support/temp_program_dir.h"

namespace {

constexpr int kProducts = 100000;
constexpr int kPerCategory = 500;

// 200 categories of 500 products, some pinned, raw materials, translated names and prices of
// every type.
void fill_products(int products = kProducts) {
  auto conn = pos::connect_db();
  for (int c = 0; c < products / kPerCategory; ++c) {
    conn.execute("INSERT INTO categories (name) VALUES (?)", {QString("فئة %1").arg(c)});
  }
  for (int i = 0; i < products; ++i) {
    conn.execute(
        "INSERT INTO products (barcode, name, name_en, name_fr, price, price_special, "
        "price_wholesale, price_semi_wholesale, category_id, is_pinned, is_raw_material, "
        "is_discounted, discounted_price) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
        {QString("613%1").arg(i, 10, 10, QChar('0')), QString("منتج رقم %1").arg(i),
         QString("Product %1").arg(i), QString("Produit %1").arg(i), 100.0 + i % 50, 95.0, 80.0,
         90.0, qint64(i / kPerCategory + 1), qint64(i % 5000 == 0), qint64(i % 97 == 0),
         qint64(i % 10 == 0), 70.0});
  }
  conn.commit();
  // Measured as the program has the shop once it started: its search index ranked by the job
  // the main window runs in the background.
  pos::init_db();
  auto ranking = pos::connect_db();
  if (!pos::rank_product_search_if_due(ranking)) throw std::runtime_error("index not ranked");
}

struct Shop {
  Shop() {
    dir = std::make_unique<pos::test::TempProgramDir>();
    fill_products();
  }
  std::unique_ptr<pos::test::TempProgramDir> dir;
};

Shop& shop() {
  static Shop s;
  return s;
}

const QString kWholesale = QString::fromUtf8(pos::catalog::kWholesale);

// What a scan costs: its own connection, one look-up, the price for the customer's type.
void BM_BarcodeScanWithPrice(benchmark::State& state) {
  shop();
  int i = 0;
  for (auto _ : state) {
    auto conn = pos::connect_db();
    const auto found = pos::catalog::scan_lookup(
        conn, QString("613%1").arg((i++ * 7919) % kProducts, 10, 10, QChar('0')), kWholesale);
    benchmark::DoNotOptimize(found);
    if (!found || !found->price) state.SkipWithError("scan missed");
  }
}
BENCHMARK(BM_BarcodeScanWithPrice)->Unit(benchmark::kMicrosecond);

// Texts a cashier types: one product's name, a short one, a word every product has, one that
// matches a tenth of the shop late in the grid's order, one that matches nothing, and none.
const char* const kSearchTexts[] = {"Product 4321", "99", "Product", "roduit 9", "xyz", ""};

void BM_NameSearch(benchmark::State& state) {
  shop();
  const QString text = QString::fromUtf8(kSearchTexts[state.range(0)]);
  state.SetLabel(("\"" + text + "\"").toStdString());
  auto conn = pos::connect_db();
  for (auto _ : state) {
    const auto rows = pos::catalog::search_products(conn, text, kWholesale);
    benchmark::DoNotOptimize(rows);
    if (rows.empty() != (text == "xyz")) state.SkipWithError("unexpected result");
  }
}
BENCHMARK(BM_NameSearch)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_CategoryOf500(benchmark::State& state) {
  shop();
  auto conn = pos::connect_db();
  for (auto _ : state) {
    const auto rows = pos::catalog::load_category_products(conn, 57, kWholesale);
    benchmark::DoNotOptimize(rows);
    if (rows.size() < 480) state.SkipWithError("category too small");
  }
}
BENCHMARK(BM_CategoryOf500)->Unit(benchmark::kMillisecond);

// The same look-ups on a shop ten times larger, against the shop of 100,000 in the same run:
// each counter is the time at 1,000,000 products over the time at 100,000.
struct GrowthShop {
  explicit GrowthShop(int products) : count(products) {
    dir = std::make_unique<pos::test::TempProgramDir>();
    fill_products(products);
    conn.emplace(pos::db::Connection::open(pos::db_path()));
  }
  int count;
  std::unique_ptr<pos::test::TempProgramDir> dir;
  std::optional<pos::db::Connection> conn;
};

// Seconds for `rounds` passes of the three look-ups, each kind timed apart.
struct LookupTimes {
  double scan = 0;
  double search = 0;
  double by_text[std::size(kSearchTexts)] = {};
  double category = 0;
};

LookupTimes time_lookups(GrowthShop& shop, int rounds) {
  using clock = std::chrono::steady_clock;
  const auto seconds = [](clock::time_point from) {
    return std::chrono::duration<double>(clock::now() - from).count();
  };
  LookupTimes t;
  pos::db::Connection& conn = *shop.conn;
  auto start = clock::now();
  for (int r = 0; r < rounds; ++r) {
    for (int k = 0; k < 20; ++k) {
      const int i = ((r * 20 + k) * 7919) % shop.count;
      const auto found =
          pos::catalog::scan_lookup(conn, QString("613%1").arg(i, 10, 10, QChar('0')), kWholesale);
      if (!found || !found->price) throw std::runtime_error("scan missed");
    }
  }
  t.scan = seconds(start);
  start = clock::now();
  for (size_t k = 0; k < std::size(kSearchTexts); ++k) {
    const auto text_start = clock::now();
    for (int r = 0; r < rounds; ++r) {
      benchmark::DoNotOptimize(
          pos::catalog::search_products(conn, QString::fromUtf8(kSearchTexts[k]), kWholesale));
    }
    t.by_text[k] = seconds(text_start);
  }
  t.search = seconds(start);
  start = clock::now();
  for (int r = 0; r < rounds; ++r) {
    const auto rows = pos::catalog::load_category_products(conn, 57, kWholesale);
    if (rows.size() < 480) throw std::runtime_error("category too small");
  }
  t.category = seconds(start);
  return t;
}

void BM_LookupGrowthTenfold(benchmark::State& state) {
  static GrowthShop small(kProducts);
  static GrowthShop large(kProducts * 10);
  // One untimed pass each, so that neither size is measured cold.
  time_lookups(small, 1);
  time_lookups(large, 1);
  LookupTimes at_small, at_large;
  for (auto _ : state) {
    // Interleaved, so that a slow moment of the machine falls on both sizes.
    const LookupTimes a = time_lookups(small, 5);
    const LookupTimes b = time_lookups(large, 5);
    for (size_t k = 0; k < std::size(kSearchTexts); ++k) {
      at_small.by_text[k] += a.by_text[k];
      at_large.by_text[k] += b.by_text[k];
    }
    at_small.scan += a.scan;
    at_small.search += a.search;
    at_small.category += a.category;
    at_large.scan += b.scan;
    at_large.search += b.search;
    at_large.category += b.category;
  }
  state.counters["scan_1M_over_100k"] = at_large.scan / at_small.scan;
  state.counters["search_1M_over_100k"] = at_large.search / at_small.search;
  state.counters["category_1M_over_100k"] = at_large.category / at_small.category;
  // Each search text apart: which one grows.
  for (size_t k = 0; k < std::size(kSearchTexts); ++k) {
    state.counters["search_" + std::to_string(k) + "_1M_over_100k"] =
        at_large.by_text[k] / at_small.by_text[k];
  }
}
BENCHMARK(BM_LookupGrowthTenfold)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
