#pragma once
// The sales of a period read and their lines cut on several threads at once, one run of days
// each on a connection of its own, then handed to the caller in the order one read of the
// period gives: stepping the sales costs more than all the rest of a line report.

#include <cstdint>
#include <exception>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/db.h"
#include "core/handover.h"
#include "core/row_pipeline.h"
#include "reports/logic/line_profit.h"
#include "reports/logic/report_period.h"

namespace pos::reports {

// The sales of one run with their cut lines, kept by the thread that read them: each distinct
// (name, barcode) numbered once, so handing them over asks the caller's number once per line of
// the run, not once per sold line. A cache line of its own, as the runs fill theirs side by side.
class alignas(64) CutSales {
 public:
  void add_sale(std::string_view customer) {
    customers_.append(customer);
    sales_.push_back({static_cast<std::uint32_t>(customers_.size()),
                      static_cast<std::uint32_t>(records_.size())});
  }
  void add_line(std::string_view name, std::string_view barcode, double quantity, double total) {
    bool added = false;
    records_.push_back({lines_.find_or_add(name, barcode, added), quantity, total});
    sales_.back().records_end = static_cast<std::uint32_t>(records_.size());
  }
  // Distinct (name, barcode) lines of the run, numbered from 0 in the order first met.
  int line_count() const { return lines_.size(); }
  std::pair<std::string_view, std::string_view> line(int number) const {
    return lines_.key(number);
  }
  // For each sale visit_sale(customer), then visit_line(the run's line number, quantity, total)
  // for each of its lines.
  template <class VisitSale, class VisitLine>
  void each_sale(VisitSale& visit_sale, VisitLine& visit_line) const {
    const std::string_view customers(customers_);
    std::uint32_t begin = 0;
    size_t r = 0;
    for (const Sale& sale : sales_) {
      visit_sale(customers.substr(begin, sale.customer_end - begin));
      begin = sale.customer_end;
      for (; r < sale.records_end; ++r) {
        const Record& record = records_[r];
        visit_line(record.line, record.quantity, record.total);
      }
    }
  }
  // number_line(name, barcode) for each distinct line in the order first met, then each_sale
  // with the caller's numbers.
  template <class VisitSale, class NumberLine, class VisitLine>
  void replay(VisitSale& visit_sale, NumberLine& number_line, VisitLine& visit_line) const {
    std::vector<int> numbers(static_cast<size_t>(lines_.size()));
    for (int i = 0; i < lines_.size(); ++i) {
      const auto [name, barcode] = lines_.key(i);
      numbers[static_cast<size_t>(i)] = number_line(name, barcode);
    }
    const auto numbered = [&](int line, double quantity, double total) {
      visit_line(numbers[static_cast<size_t>(line)], quantity, total);
    };
    each_sale(visit_sale, numbered);
  }

 private:
  struct Record {
    int line;
    double quantity;
    double total;
  };
  struct Sale {
    std::uint32_t customer_end;
    std::uint32_t records_end;
  };
  BytePairIndex lines_{1024};
  std::vector<Record> records_;
  std::string customers_;
  std::vector<Sale> sales_;
};

// Sales with their cut lines as they are, for the thread that numbers them.
struct CutLines {
  struct Line {
    std::uint32_t name_end;
    std::uint32_t barcode_end;
    double quantity;
    double total;
  };
  struct Sale {
    std::uint32_t customer_end;
    std::uint32_t lines_end;
  };
  std::string bytes;
  std::vector<Line> lines;
  std::vector<Sale> sales;

  void add_sale(std::string_view customer) {
    bytes.append(customer);
    sales.push_back(
        {static_cast<std::uint32_t>(bytes.size()), static_cast<std::uint32_t>(lines.size())});
  }
  void add_line(std::string_view name, std::string_view barcode, double quantity, double total) {
    bytes.append(name);
    const auto name_end = static_cast<std::uint32_t>(bytes.size());
    bytes.append(barcode);
    lines.push_back({name_end, static_cast<std::uint32_t>(bytes.size()), quantity, total});
    sales.back().lines_end = static_cast<std::uint32_t>(lines.size());
  }
  template <class VisitSale, class NumberLine, class VisitLine>
  void replay(VisitSale& visit_sale, NumberLine& number_line, VisitLine& visit_line) const {
    const std::string_view all(bytes);
    std::uint32_t begin = 0;
    size_t l = 0;
    for (const Sale& sale : sales) {
      visit_sale(all.substr(begin, sale.customer_end - begin));
      begin = sale.customer_end;
      for (; l < sale.lines_end; ++l) {
        const Line& line = lines[l];
        visit_line(number_line(all.substr(begin, line.name_end - begin),
                               all.substr(line.name_end, line.barcode_end - line.name_end)),
                   line.quantity, line.total);
        begin = line.barcode_end;
      }
    }
  }
  void clear() {
    bytes.clear();
    lines.clear();
    sales.clear();
  }
};

// Sales handed from the cutting thread to the numbering one at a time.
inline constexpr size_t kCutSalesAtOnce = 128;

// Connections beside one (connect_db_beside), each with a part to play. They go back to the
// thread's kept connections last first, so the next report takes each for the same part again,
// its page cache already holding the pages that part reads.
class ConnectionsBeside {
 public:
  // `count` of them; none when `conn` is not on the program's database.
  ConnectionsBeside(const db::Connection& conn, size_t count)
      : all_(connect_db_beside(conn, count)) {}
  ConnectionsBeside(const ConnectionsBeside&) = delete;
  ConnectionsBeside& operator=(const ConnectionsBeside&) = delete;
  ~ConnectionsBeside() {
    while (!all_.empty()) all_.pop_back();
  }
  size_t size() const { return all_.size(); }
  db::Connection& operator[](size_t i) { return all_[i]; }
  void interrupt_all() {
    for (db::Connection& c : all_) c.interrupt();
  }

 private:
  std::vector<db::Connection> all_;
};

// The sales of the period's runs of days, read at once: run i by read(connection, i), run 0 on
// `conn` on the calling thread and each other on its own thread with beside[i - 1]; then
// in_order(i) on the calling thread for each run in turn once it is read. Whatever fails, no run
// outlives the call: the others are interrupted, waited for, and the first failure in run order
// is rethrown.
template <class Read, class InOrder>
void read_runs_beside(db::Connection& conn, ConnectionsBeside& beside, size_t runs,
                      const Read& read, InOrder&& in_order) {
  std::vector<std::future<void>> others;
  struct StopOthers {
    ConnectionsBeside& beside;
    std::vector<std::future<void>>& others;
    bool armed = true;
    ~StopOthers() {
      if (!armed) return;
      beside.interrupt_all();
      for (std::future<void>& f : others) {
        if (f.valid()) f.wait();
      }
    }
  } stop{beside, others};
  others.reserve(runs - 1);
  for (size_t i = 1; i < runs; ++i) {
    others.push_back(std::async(std::launch::async, [&, i] { read(beside[i - 1], i); }));
  }
  read(conn, 0);
  in_order(0);
  for (size_t i = 1; i < runs; ++i) {
    others[i - 1].get();
    in_order(i);
  }
  stop.armed = false;
}

// One run's sales into `out`, on `c`, a connection beside `conn` or `conn` itself; a Cancel on
// `conn` stops it.
template <class Cut>
void read_cut_run(db::Connection& conn, db::Connection& c, const QString& sql,
                  const ReportPeriod& run, const Cut& cut, CutSales& out) {
  const auto add_line = [&out](std::string_view name, std::string_view barcode, double quantity,
                               double total) { out.add_line(name, barcode, quantity, total); };
  c.each_row(sql, run.params, [&](const db::RowCursor& cur) {
    // A cancel reaches the caller's connection only.
    if (&c != &conn && conn.interrupted()) c.interrupt();
    const std::string_view items = cur.utf8(1);
    if (items.empty()) return;
    out.add_sale(cur.utf8(0));
    cut(items, add_line);
  });
}

// The statement reading a period's sales: the customer (NULL unless asked) and the lines.
inline QString cut_sales_sql(const ReportPeriod& p, bool with_customer) {
  return (with_customer ? QStringLiteral("SELECT customer_name, items_detail ")
                        : QStringLiteral("SELECT NULL, items_detail ")) +
         QStringLiteral("FROM sales_transactions st ") + p.where_clause();
}

// Every sale of the period with a non-empty `items_detail`: visit_sale(customer name, empty
// unless `with_customer`), then for each line that cut(items_detail, add_line) hands to
// add_line(name, barcode, quantity, total), visit_line(number_line(name, barcode), quantity,
// total); number_line gives the caller's number of a line and is asked at least once per distinct
// line before its lines are visited. The calls come one at a time in the order of one read of the
// period and must not use `conn`. The reading and cutting runs on up to `threads` threads, the
// calling one included, each on a run of days (day_runs) with a connection of its own beside
// `conn`; a period that does not divide, or a database other than the program's, is read in one
// run and cut beside the stepping. `cut` must be safe to call from several threads at once. A
// failed or interrupted read is rethrown once every run stopped.
template <class Cut, class VisitSale, class NumberLine, class VisitLine>
void each_cut_sale(db::Connection& conn, const ReportPeriod& period, bool with_customer,
                   int threads, const Cut& cut, VisitSale&& visit_sale, NumberLine&& number_line,
                   VisitLine&& visit_line) {
  const auto sql = [with_customer](const ReportPeriod& p) {
    return cut_sales_sql(p, with_customer);
  };
  std::vector<ReportPeriod> runs = day_runs(period, threads);
  ConnectionsBeside beside(conn, runs.size() - 1);
  if (runs.size() < 2 || beside.size() + 1 < runs.size()) {
    // One run, streamed: the calling thread steps, a second one cuts, a third numbers and
    // visits.
    Handover<CutLines> hand;
    hand_over(
        hand,
        [&](Handover<CutLines>& from) {
          while (auto cuts = from.pop()) {
            cuts->replay(visit_sale, number_line, visit_line);
            from.give_back(std::move(cuts));
          }
        },
        [&](Handover<CutLines>& to) {
          std::unique_ptr<CutLines> cuts = to.take_empty();
          const auto add_line = [&cuts](std::string_view name, std::string_view barcode,
                                        double quantity, double total) {
            cuts->add_line(name, barcode, quantity, total);
          };
          db::each_row_on_worker(conn, sql(period), period.params, 2, [&](const db::RowTexts& row) {
            const std::string_view items = row.utf8(1);  // empty for NULL
            if (items.empty()) return;
            if (cuts->sales.size() >= kCutSalesAtOnce) {
              to.hand_on(std::move(cuts));
              cuts = to.take_empty();
            }
            cuts->add_sale(row.utf8(0));
            cut(items, add_line);
          });
          to.hand_on(std::move(cuts));
        });
    return;
  }

  std::vector<CutSales> cut_runs(runs.size());
  read_runs_beside(
      conn, beside, runs.size(),
      [&](db::Connection& c, size_t i) {
        read_cut_run(conn, c, sql(runs[i]), runs[i], cut, cut_runs[i]);
      },
      [&](size_t i) { cut_runs[i].replay(visit_sale, number_line, visit_line); });
}

}  // namespace pos::reports
