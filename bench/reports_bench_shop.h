#pragma once
// The reports-screen bench shop, shared by the report benchmarks: 250,000 sales of 4 lines
// (1,000,000 lines) over 24 months, 5,000 returns, 20,000 supplier ledger rows and 10,000
// expenses, built once per program in a temporary program folder.

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>

#include "core/db.h"
#include "reports/logic/report_period.h"
#include "support/temp_program_dir.h"

namespace reports_bench {

inline constexpr int kSales = 250000;
inline constexpr int kReturns = 5000;
inline constexpr int kLedger = 20000;
inline constexpr int kExpenses = 10000;
inline const QDateTime kStart(QDate(2023, 1, 1), QTime(8, 0));
// 24 months, to the end of 2024.
inline constexpr qint64 kSpanSeconds = 731LL * 86400;
inline const QDateTime kNow(QDate(2024, 12, 31), QTime(20, 0));

inline QString stamp_at(int i, int count) {
  return kStart.addSecs(kSpanSeconds * i / count).toString("yyyy-MM-dd HH:mm:ss");
}

inline void fill_shop() {
  auto conn = pos::connect_db();
  const QString methods[] = {QStringLiteral("نقد"), QStringLiteral("بطاقة"),
                             QStringLiteral("(دين) أجل"), QStringLiteral("Cash")};
  for (int i = 0; i < kSales; ++i) {
    QStringList lines;
    double total = 0;
    for (int l = 0; l < 4; ++l) {
      const int p = (i * 7 + l * 131) % 3000;
      const int qty = 1 + (i + l) % 3;
      const double price = 5.0 + p % 40;
      total += qty * price;
      lines << QString("منتج %1#%2#%3#%4#61300%1").arg(p).arg(qty).arg(price).arg(qty * price);
    }
    conn.execute(
        "INSERT INTO sales_transactions (customer_name, employee_id, total_amount, paid_amount, "
        "payment_method, remaining_debt, date, items_detail) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {QString("Customer %1").arg(i % 900), 1 + i % 5, total, total, methods[i % 4],
         i % 4 == 2 ? total : 0.0, stamp_at(i, kSales), lines.join(" | ")});
  }
  for (int i = 0; i < kReturns; ++i) {
    conn.execute(
        "INSERT INTO sales_returns (sale_id, product_name, quantity, price, total, date) "
        "VALUES (?, 'منتج', 1, 10, 10, ?)",
        {1 + i * 50, stamp_at(i, kReturns)});
  }
  const QString types[] = {QStringLiteral("purchase"), QStringLiteral("purchase"),
                           QStringLiteral("سداد دين"), QStringLiteral("سداد مشتريات نقد"),
                           QStringLiteral("purchase_return")};
  for (int i = 0; i < kLedger; ++i) {
    const QString& type = types[i % 5];
    const QString note = type == QLatin1String("purchase")
                             ? QString("0|%1|%2|Flour#%3#10#30|Oil#2#15#30")
                                   .arg(i % 60)
                                   .arg(60 - i % 60)
                                   .arg(1 + i % 4)
                             : QString();
    conn.execute(
        "INSERT INTO supplier_transactions (supplier_name, type, amount, note, date) "
        "VALUES (?, ?, 60, ?, ?)",
        {QString("Supplier %1").arg(i % 80), type, note, stamp_at(i, kLedger)});
  }
  for (int i = 0; i < kExpenses; ++i) {
    conn.execute("INSERT INTO expenses (title, amount, date) VALUES ('rent', ?, ?)",
                 {10.0 + i % 30, stamp_at(i, kExpenses)});
  }
  conn.commit();
}

struct Shop {
  Shop() : dir(std::make_unique<pos::test::TempProgramDir>()) { fill_shop(); }
  std::unique_ptr<pos::test::TempProgramDir> dir;
};

inline const Shop& shop() {
  static const Shop s;
  return s;
}

// The quick periods are told by their keys, never by what their buttons show.
inline const QString kMonthKey = QStringLiteral("crm_filter_month");

// How many sales `period` selects.
inline qint64 sales_in(const pos::reports::ReportPeriod& period) {
  auto conn = pos::connect_db();
  return conn
      .scalar(QStringLiteral("SELECT COUNT(*) FROM sales_transactions st ") + period.where_clause(),
              period.params)
      .toLongLong();
}

// A bench of one month measures that month, the sales since its first day: a period that
// selects another span (every sale, as a button's caption passed where its key belongs once did)
// stops the bench instead of giving a ratio of the wrong work.
inline bool covers_the_month(benchmark::State& state, const pos::reports::ReportPeriod& period) {
  const pos::reports::ReportPeriod month = pos::reports::report_period(
      QString::fromLatin1(pos::reports::kCustomFilter), QStringLiteral("2024-12-01"),
      QStringLiteral("9999-12-31"), kNow, pos::reports::PeriodForm::sale_date);
  const qint64 want = sales_in(month);
  const qint64 got = sales_in(period);
  if (want > 0 && got == want && want < kSales) return true;
  // Kept until the report is written: the bench library holds the pointer.
  static std::string why;
  why =
      QStringLiteral("the month's period selects %1 sales, not the %2 since the first of December")
          .arg(got)
          .arg(want)
          .toStdString();
  state.SkipWithError(why.c_str());
  return false;
}

// One report run against a plain read of `columns` (`column_count` of them) of every sale, on a
// fresh connection per iteration, after one untimed round; the ratio is the report's time over
// the read's. `report` returns false when it found no rows.
template <class Report>
void against_plain_read(benchmark::State& state, Report report, const QString& columns,
                        int column_count) {
  shop();
  // One round, report then read, on a fresh connection: the seconds of each, and whether the
  // report found rows.
  const auto round = [&](double& report_s, double& read_s) {
    auto conn = pos::connect_db();
    QElapsedTimer timer;
    timer.start();
    const bool found = report(conn);
    report_s = timer.nsecsElapsed() / 1e9;
    timer.restart();
    qint64 touched = 0;
    conn.each_row(QStringLiteral("SELECT %1 FROM sales_transactions").arg(columns), {},
                  [&](const pos::db::RowCursor& r) {
                    for (int c = 0; c < column_count; ++c)
                      touched += static_cast<qint64>(r.utf8(c).size());
                  });
    benchmark::DoNotOptimize(touched);
    read_s = timer.nsecsElapsed() / 1e9;
    return found;
  };
  // An untimed round first: a process's first round also reads the interface texts, on their
  // first use, and meets the file the shop was just written to; neither is the report's cost
  // nor the read's.
  double d = 0;
  double f = 0;
  if (!round(d, f)) {
    state.SkipWithError("no rows");
    return;
  }
  double report_s = 0;
  double floor_s = 0;
  for (auto _ : state) {
    if (!round(d, f)) state.SkipWithError("no rows");
    report_s += d;
    floor_s += f;
    state.SetIterationTime(d);
  }
  state.counters["floor_ms"] = floor_s * 1000 / state.iterations();
  state.counters["ratio"] = report_s / floor_s;
}

}  // namespace reports_bench
