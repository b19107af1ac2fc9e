#pragma once
// A 20-line sale at the till timed alone and then while a long writer runs on another thread,
// in one run: shared by the benches of an import and of a cloud pull.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "core/db.h"
#include "sales/logic/sale_store.h"

namespace pos::bench {

// 200 products sold by the piece and one customer on credit.
inline void fill_till_shop() {
  auto conn = pos::connect_db();
  for (int i = 0; i < 200; ++i) {
    conn.execute(
        "INSERT INTO products (barcode, name, price, stock, unit, can_sell_carton) "
        "VALUES (?, ?, ?, 1000000, ?, 0)",
        {QString("B%1").arg(i), QString("منتج %1").arg(i), 10.0 + i % 50, QStringLiteral("قطعة")});
  }
  conn.execute(
      "INSERT INTO customers (name, debt, allow_credit, credit_limit) "
      "VALUES ('زبون', 0, 1, 0)");
  conn.commit();
}

inline pos::sales::SaleRequest till_sale_request() {
  pos::sales::SaleRequest r;
  for (int i = 0; i < 20; ++i) {
    r.lines.append(
        pos::sales::cart_line(QString("منتج %1").arg(i * 7), 2.0, 12.5, QString("B%1").arg(i * 7)));
  }
  r.customer = QStringLiteral("زبون");
  r.payment_label = QStringLiteral("نقد");
  r.paid_text = "100";
  r.employee_name = "bench";
  r.employee_id = 1;
  return r;
}

inline double median_of(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Milliseconds of one save; negative when it failed.
inline double timed_save(const pos::sales::ConnectionFactory& connect,
                         const pos::sales::SaleRequest& r) {
  QElapsedTimer timer;
  timer.start();
  try {
    const auto result = pos::sales::save_sale(connect, r);
    if (!result.sale) return -1;
  } catch (const std::exception&) {
    return -1;
  }
  return timer.nsecsElapsed() / 1e6;
}

// 30 sales alone, then a sale every 20 ms from `head_start` after `writer` began until it ends.
// The sales alone keep the same pace: back to back they would run on warm caches that a sale
// every 20 ms never finds, and the figure would measure the pause, not the writer.
// `writer` returns why its work failed, or an empty text. Sets the counters of the figure.
inline constexpr std::chrono::milliseconds kSalePace{20};

inline void measure_sale_during(benchmark::State& state, std::chrono::milliseconds head_start,
                                const std::function<QString()>& writer) {
  const auto r = till_sale_request();
  const pos::sales::ConnectionFactory connect = [] { return pos::connect_db(); };
  // The running program always holds a settings connection.
  auto settings = pos::connect_db();
  settings.scalar("SELECT 1");
  for (auto _ : state) {
    std::vector<double> alone;
    for (int i = 0; i < 30; ++i) {
      alone.push_back(timed_save(connect, r));
      std::this_thread::sleep_for(kSalePace);
    }

    std::atomic<bool> done{false};
    QString writer_error;
    std::thread work([&] {
      writer_error = writer();
      done = true;
    });
    std::vector<double> during;
    int failed = 0;
    std::this_thread::sleep_for(head_start);
    while (!done) {
      const double ms = timed_save(connect, r);
      if (ms < 0)
        ++failed;
      else
        during.push_back(ms);
      std::this_thread::sleep_for(kSalePace);
    }
    work.join();
    if (!writer_error.isEmpty()) state.SkipWithError(writer_error.toStdString().c_str());
    if (std::any_of(alone.begin(), alone.end(), [](double ms) { return ms < 0; }))
      state.SkipWithError("a sale alone failed");
    const double alone_ms = median_of(alone);
    state.counters["alone_ms"] = alone_ms;
    state.counters["during_ms"] = median_of(during);
    state.counters["during_max_ms"] =
        during.empty() ? 0 : *std::max_element(during.begin(), during.end());
    state.counters["sales_during"] = static_cast<double>(during.size());
    state.counters["failed"] = failed;
    state.counters["ratio"] = alone_ms > 0 ? median_of(during) / alone_ms : 0;
  }
}

}  // namespace pos::bench
