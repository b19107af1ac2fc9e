// The products page on shops of 100,000 and 1,000,000 products: from load_data to the first
// painted rows, for the whole list and for a search that about 100 products match, each
// against stepping the bare query to its last row with every column read in the same run; and
// each page down through the list as its windows are read.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <memory>

#include "core/db.h"
#include "core/schema.h"
#include "products/products_list_tab.h"
#include "support/temp_program_dir.h"
#include "ui/custom_tree_table.h"
#include "widget_bench_main.h"

namespace {

using pos::products::ProductsListTab;
using pos::products::ProductsQuery;

// Every hundredth of the shop carries this word in its English name.
const char* const kRareWord = "Saffron";

// Built in SQL with the index triggers off; the schema set-up then fills the index in one go,
// as it does for a file that comes without one.
void fill_shop(int products) {
  auto conn = pos::connect_db();
  conn.execute_script(
      "DROP TRIGGER IF EXISTS products_search_insert; "
      "DROP TRIGGER IF EXISTS products_search_delete; "
      "DROP TRIGGER IF EXISTS products_search_update");
  conn.execute(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
      "INSERT INTO categories (name, name_en) SELECT 'فئة ' || i, 'Category ' || i FROM n");
  conn.execute(
      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
      "INSERT INTO products (barcode, name, name_en, name_fr, price, cost, stock, min_stock, "
      "category_id, image_path, price_wholesale, price_semi_wholesale, price_special, "
      "can_sell_carton, carton_price, carton_cost, carton_stock, unit, is_discounted, "
      "discounted_price, is_raw_material, expiry_date) "
      "SELECT printf('613%010d', i), 'منتج رقم ' || i, "
      "'Product ' || i || CASE WHEN i % ? = 7 THEN ' Saffron' ELSE '' END, 'Produit ' || i, "
      "100.0 + i % 50, 70.0, i % 40, CASE WHEN i % 3 = 0 THEN NULL ELSE 5 END, 1 + i % 200, "
      "CASE WHEN i % 4 = 0 THEN 'assets/p.jpg' ELSE '' END, 80.0, 90.0, "
      "CASE WHEN i % 2 = 0 THEN 95.0 ELSE 0 END, i % 5 = 0, 1100.0, 800.0, i % 4, "
      "CASE WHEN i % 5 = 0 THEN 'علبة|12' ELSE 'قطعة' END, i % 10 = 0, 90.0, i % 97 = 0, "
      "CASE WHEN i % 6 = 0 THEN '2027-06-30' ELSE NULL END FROM n",
      {products - 1, products / 100});
  conn.commit();
  pos::init_db();
}

// One shop at a time: the program folder is global.
struct Shop {
  explicit Shop(int products) : size(products) {
    dir = std::make_unique<pos::test::TempProgramDir>();
    fill_shop(products);
    window = std::make_unique<QWidget>();
    window->resize(1366, 768);
    auto* row = new QHBoxLayout(window.get());
    row->setContentsMargins(0, 0, 0, 0);
    pos::UserData admin;
    admin.username = "admin";
    admin.role = "admin";
    page = new ProductsListTab(window.get(), admin);
    row->addWidget(page);
    window->show();
    wait_idle();
  }
  void wait_idle() {
    while (page->products_table()->loading()) QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }
  int size;
  std::unique_ptr<pos::test::TempProgramDir> dir;
  std::unique_ptr<QWidget> window;
  ProductsListTab* page = nullptr;
};

std::unique_ptr<Shop> current_shop;

Shop& shop(int products) {
  std::unique_ptr<Shop>& current = current_shop;
  if (!current) {
    // The page must go while the application still stands, not after main has returned.
    qAddPostRoutine([] { current_shop.reset(); });
  }
  if (!current || current->size != products) {
    current.reset();
    current = std::make_unique<Shop>(products);
  }
  return *current;
}

// The list's query as it has always run: every matching row at once, in the table's order.
const char* const kBareQuery =
    "SELECT p.barcode, p.name, p.price, p.cost, p.stock, c.name, p.image_path, "
    "p.price_wholesale, p.price_semi_wholesale, p.price_special, p.min_stock, "
    "p.can_sell_carton, p.carton_cost, p.carton_price, p.carton_price_special, "
    "p.carton_price_wholesale, p.carton_price_semi_wholesale, p.carton_stock, p.unit, "
    "p.carton_image, p.is_discounted, p.discounted_price, p.carton_is_discounted, "
    "p.carton_discounted_price, p.name_en, p.name_fr, p.expiry_date "
    "FROM products p LEFT JOIN categories c ON p.category_id = c.id "
    "WHERE (p.name LIKE ? OR p.barcode LIKE ? OR p.name_en LIKE ? OR p.name_fr LIKE ?) "
    "AND (p.is_raw_material = 0 OR p.is_raw_material IS NULL)";

// Steps the bare query to its last row and reads every column: the floor.
qint64 step_bare(pos::db::Connection& conn, const QString& text) {
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(conn.handle(), kBareQuery, -1, &stmt, nullptr);
  const QByteArray pattern = ("%" + text + "%").toUtf8();
  for (int i = 1; i <= 4; ++i)
    sqlite3_bind_text(stmt, i, pattern.constData(), pattern.size(), SQLITE_TRANSIENT);
  qint64 rows = 0;
  qint64 sink = 0;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    for (int c = 0; c < 27; ++c) {
      switch (sqlite3_column_type(stmt, c)) {
        case SQLITE_INTEGER:
          sink += sqlite3_column_int64(stmt, c);
          break;
        case SQLITE_FLOAT:
          sink += static_cast<qint64>(sqlite3_column_double(stmt, c));
          break;
        case SQLITE_TEXT:
          sink += sqlite3_column_bytes(stmt, c);
          benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
          break;
        default:
          break;
      }
    }
    ++rows;
  }
  benchmark::DoNotOptimize(sink);
  sqlite3_finalize(stmt);
  return rows;
}

// From load_data to the first rows painted in the view.
double load_until_painted(Shop& s, const ProductsQuery& query) {
  QElapsedTimer timer;
  timer.start();
  s.page->load_data(query);
  QTableView* body = s.page->products_table()->table()->body();
  while (s.page->products_table()->loading() || body->model()->rowCount() == 0)
    QCoreApplication::processEvents();
  body->viewport()->repaint();
  return timer.nsecsElapsed() / 1e9;
}

double peak_rss_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

void against_bare(benchmark::State& state, const QString& text) {
  Shop& s = shop(static_cast<int>(state.range(0)));
  ProductsQuery query;
  query.search = text;
  auto conn = pos::connect_db();
  double bare_total = 0;
  double full_total = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    const qint64 bare_rows = step_bare(conn, text);
    bare_total += timer.nsecsElapsed() / 1e9;
    const double took = load_until_painted(s, query);
    full_total += took;
    state.SetIterationTime(took);
    state.counters["bare_rows"] = double(bare_rows);
    state.counters["rows_shown"] = double(s.page->products_table()->products_full_data().size());
  }
  state.counters["bare_ms"] = bare_total * 1000 / state.iterations();
  state.counters["ratio"] = full_total / bare_total;
  state.counters["peak_rss_mb"] = peak_rss_mb();
}

// Target: under 0.3 of the floor at 100,000 products and under 0.1 at 1,000,000.
void BM_ProductsOpen(benchmark::State& state) { against_bare(state, QString()); }
BENCHMARK(BM_ProductsOpen)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// About 100 products match; target: under 1.2 of the bare LIKE query of the same text.
void BM_ProductsSearch(benchmark::State& state) {
  against_bare(state, QString::fromLatin1(kRareWord));
}
BENCHMARK(BM_ProductsSearch)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Each press of Page Down, with the windows read meanwhile handed to the table; target: every
// press under 16 ms.
void BM_ProductsPageDown(benchmark::State& state) {
  Shop& s = shop(static_cast<int>(state.range(0)));
  constexpr int kPresses = 200;
  double worst = 0;
  int over = 0;
  for (auto _ : state) {
    load_until_painted(s, ProductsQuery{});
    QTableView* body = s.page->products_table()->table()->body();
    body->setFocus();
    double total = 0;
    for (int i = 0; i < kPresses; ++i) {
      QElapsedTimer timer;
      timer.start();
      QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
      QCoreApplication::sendEvent(body, &press);
      QCoreApplication::processEvents();
      body->viewport()->repaint();
      const double took = timer.nsecsElapsed() / 1e9;
      total += took;
      worst = std::max(worst, took);
      if (took > 0.016) ++over;
    }
    state.SetIterationTime(total / kPresses);
    state.counters["rows_read"] = double(s.page->products_table()->products_full_data().size());
    state.counters["top_row"] = double(body->rowAt(0));
  }
  state.counters["worst_ms"] = worst * 1000;
  state.counters["presses_over_16ms"] = over;
  state.counters["peak_rss_mb"] = peak_rss_mb();
}
BENCHMARK(BM_ProductsPageDown)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

POS_WIDGET_BENCHMARK_MAIN()
