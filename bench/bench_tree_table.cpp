// 100,000 rows inserted into a table, shown, then scrolled to the end (offscreen).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include "core/text.h"
#include "ui/custom_tree_table.h"
#include "widget_bench_main.h"

namespace {

// A field of /proc/self/status in MB ("VmRSS", "VmHWM").
double proc_status_mb(const char* field) {
  QFile file(QStringLiteral("/proc/self/status"));
  if (!file.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : file.readAll().split('\n')) {
    if (line.startsWith(field)) {
      const QList<QByteArray> parts = line.simplified().split(' ');
      if (parts.size() >= 2) return parts[1].toDouble() / 1024.0;
    }
  }
  return -1;
}

void BM_TreeTable100kRows(benchmark::State& state) {
  constexpr int kRows = 100000;
  for (auto _ : state) {
    QWidget window;
    window.resize(1366, 768);
    auto* layout = new QVBoxLayout(&window);
    auto* table = new pos::CustomTreeTable(&window, {"barcode", "name", "qty", "price", "total"},
                                           {.selectable = true});
    layout->addWidget(table);
    for (const QString& col : table->columns()) table->heading(col, col);
    table->column("name", 250, "w");
    table->tag_configure("low_stock", {{"foreground", "red"}});

    QElapsedTimer timer;
    timer.start();
    QString last;
    for (int i = 0; i < kRows; ++i) {
      const double price = 10.0 + (i % 997) * 0.25;
      last =
          table->insert({QString::number(6130000000000LL + i), QStringLiteral("Product %1").arg(i),
                         i % 50, pos::number_text(price), pos::number_text(price * (i % 50))},
                        i % 7 == 0 ? QStringList{"low_stock"} : QStringList{});
    }
    window.show();
    QCoreApplication::processEvents();
    table->see(last);
    window.repaint();
    QCoreApplication::processEvents();
    state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    // The last row's bottom edge meets the view's: only the pixel under it stays hidden.
    const QScrollBar* bar = table->body()->verticalScrollBar();
    if (bar->value() < bar->maximum() - 1) state.SkipWithError("the table did not reach its end");
    state.counters["rss_mb"] = proc_status_mb("VmRSS");
  }
  state.counters["peak_rss_mb"] = proc_status_mb("VmHWM");
}
BENCHMARK(BM_TreeTable100kRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A page refresh: every row deleted one by one, then 100,000 rows inserted again.
void BM_TreeTableRefresh100kRows(benchmark::State& state) {
  constexpr int kRows = 100000;
  QWidget window;
  window.resize(1366, 768);
  auto* layout = new QVBoxLayout(&window);
  auto* table = new pos::CustomTreeTable(&window, {"name", "qty"});
  layout->addWidget(table);
  for (int i = 0; i < kRows; ++i) table->insert({QStringLiteral("Product %1").arg(i), i});
  window.show();
  QCoreApplication::processEvents();
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    for (const QString& id : table->get_children()) table->delete_item(id);
    for (int i = 0; i < kRows; ++i) table->insert({QStringLiteral("Product %1").arg(i), i});
    QCoreApplication::processEvents();
    window.repaint();
    state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
  }
  state.counters["peak_rss_mb"] = proc_status_mb("VmHWM");
}
BENCHMARK(BM_TreeTableRefresh100kRows)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

POS_WIDGET_BENCHMARK_MAIN()
