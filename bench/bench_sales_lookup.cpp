// The sales screen's look-ups on a shop of 100,000 products: a scan with its price, a name
// search for the grid, and one category of 500 products.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <memory>

#include "core/db.h"
#include "sales/logic/product_lookup.h"
#include "support/temp_program_dir.h"

namespace {

constexpr int kProducts = 100000;
constexpr int kPerCategory = 500;

// 200 categories of 500 products, some pinned, raw materials, translated names and prices of
// every type.
void fill_products() {
  auto conn = pos::connect_db();
  for (int c = 0; c < kProducts / kPerCategory; ++c) {
    conn.execute("INSERT INTO categories (name) VALUES (?)", {QString("فئة %1").arg(c)});
  }
  for (int i = 0; i < kProducts; ++i) {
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

const QString kWholesale = QString::fromUtf8(pos::sales::kWholesale);

// What a scan costs: its own connection, one look-up, the price for the customer's type.
void BM_BarcodeScanWithPrice(benchmark::State& state) {
  shop();
  int i = 0;
  for (auto _ : state) {
    auto conn = pos::connect_db();
    const auto found = pos::sales::scan_lookup(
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
    const auto rows = pos::sales::search_products(conn, text, kWholesale);
    benchmark::DoNotOptimize(rows);
    if (rows.empty() != (text == "xyz")) state.SkipWithError("unexpected result");
  }
}
BENCHMARK(BM_NameSearch)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_CategoryOf500(benchmark::State& state) {
  shop();
  auto conn = pos::connect_db();
  for (auto _ : state) {
    const auto rows = pos::sales::load_category_products(conn, 57, kWholesale);
    benchmark::DoNotOptimize(rows);
    if (rows.size() < 480) state.SkipWithError("category too small");
  }
}
BENCHMARK(BM_CategoryOf500)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
