#include "reports/logic/profit_report.h"

#include <QByteArrayView>
#include <QHash>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/display_translation.h"
#include "core/handover.h"
#include "core/translator.h"
#include "reports/logic/line_profit.h"
#include "reports/logic/sale_runs.h"

namespace pos::reports {

namespace {

// Totals under labels, in the order the labels were first met.
class Groups {
 public:
  void reserve(int count) {
    index_.reserve(count);
    rows_.reserve(static_cast<size_t>(count));
  }
  int index_of(const QString& label) {
    // Rows added as distinct join the look-up once a label may repeat one of them.
    for (; hashed_ < rows_.size(); ++hashed_) {
      index_.insert(rows_[hashed_].label, static_cast<int>(hashed_));
    }
    sought_ = true;
    auto it = index_.constFind(label);
    if (it != index_.constEnd()) return *it;
    index_.insert(label, add_distinct(label));
    ++hashed_;
    return static_cast<int>(hashed_) - 1;
  }
  // Until a label is sought, a caller that knows a label differs from all before adds it
  // without the look-up.
  bool only_distinct() const { return !sought_; }
  int add_distinct(const QString& label) {
    rows_.push_back({label, 0.0});
    return static_cast<int>(rows_.size()) - 1;
  }
  void add(int index, double amount) { rows_[static_cast<size_t>(index)].amount += amount; }
  GroupedRows take() {
    sort_by_amount(rows_);
    return std::move(rows_);
  }

 private:
  QHash<QString, int> index_;
  size_t hashed_ = 0;  // rows in index_, the first ones
  bool sought_ = false;
  GroupedRows rows_;
};

QString text_of(std::string_view bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The customers and lines of a period, numbered in the order first met; kept by the thread that
// cuts the sales.
struct LineKeys {
  BytePairIndex customers;
  BytePairIndex lines;
};

// Lines handed to the pricing thread at a time, and batches that may wait for it: enough for the
// lines cut while it still reads the products (about 3 MB).
constexpr size_t kBatchLines = 2048;
constexpr size_t kWaitingBatches = 64;

// One sold line as the cutting thread hands it to the pricing one.
struct LineRecord {
  int customer;  // 0 unless by customer
  int line;
  double quantity;
  double total;
};

// A run of sold lines with the customers and lines first met in it, in that order.
struct RecordBatch {
  std::vector<LineRecord> records;
  std::string customer_bytes;
  std::vector<std::uint32_t> customer_ends;
  std::string line_bytes;
  struct NewLine {
    std::uint32_t name_end;
    std::uint32_t barcode_end;
  };
  std::vector<NewLine> lines;
  RecordBatch() { records.reserve(kBatchLines); }
  void clear() {
    records.clear();
    customer_bytes.clear();
    customer_ends.clear();
    line_bytes.clear();
    lines.clear();
  }
};

// What adding a line's profit to its group needs of the line, made once per distinct line on
// whichever thread read it: the cost of one unit of the line and, by category, its product's.
struct PricedLine {
  double unit_cost = 0;
  qint64 category = 0;  // 0: none, or not by category
  int name = -1;        // by product: the product name's number, -1 for a name no product has
};

// The products and labels of one report; read once, then only read, from any thread.
class ProfitPricing {
 public:
  ProfitPricing(db::Connection& conn, ProfitGrouping grouping, db::Connection* helper = nullptr)
      : grouping_(grouping), catalog_(conn, grouping == ProfitGrouping::category, helper) {
    if (grouping_ == ProfitGrouping::category) {
      for (const db::Row& c : conn.execute(QStringLiteral("SELECT id, name FROM categories"))) {
        if (!c.is_null(0)) categories_.insert(c.integer(0), c.text(1));
      }
      no_category_ = _(QStringLiteral("rpt_no_category"));
    }
    if (grouping_ == ProfitGrouping::customer) cash_customer_ = _(QStringLiteral("cash_customer"));
  }

  ProfitGrouping grouping() const { return grouping_; }
  int products() const { return catalog_.size(); }
  PricedLine price(std::string_view name, std::string_view barcode) const {
    const LineMatch match = catalog_.lookup(name, barcode);
    PricedLine line{match.unit_cost, 0, -1};
    if (grouping_ == ProfitGrouping::category && match.product && match.product->category_id) {
      line.category = *match.product->category_id;
    }
    if (grouping_ == ProfitGrouping::product) line.name = catalog_.name_number(name, match.product);
    return line;
  }
  int names() const { return catalog_.name_count(); }
  // Whether a product label is the stored name itself, so distinct stored texts that are valid
  // UTF-8 make distinct labels.
  bool labels_as_stored() const { return !catalog_.translates(); }
  QString product_label(std::string_view name) const { return catalog_.product_label(name); }
  QString category_label(qint64 category) const {
    return category ? categories_.value(category, no_category_) : no_category_;
  }
  QString customer_label(std::string_view stored) const {
    const QString name = text_of(stored);
    return name.isEmpty() ? cash_customer_ : translate_customer_name(name);
  }

 private:
  ProfitGrouping grouping_;
  ProductCatalog catalog_;
  QHash<qint64, QString> categories_;
  QString cash_customer_;
  QString no_category_;
};

// The sales of one run of days, cut on the thread that read them, with their distinct lines
// priced there as well.
struct PricedRun {
  CutSales sales;
  std::vector<PricedLine> lines;  // by the run's line number

  void price(const ProfitPricing& pricing) {
    lines.reserve(static_cast<size_t>(sales.line_count()));
    for (int i = 0; i < sales.line_count(); ++i) {
      const auto [name, barcode] = sales.line(i);
      lines.push_back(pricing.price(name, barcode));
    }
  }
};

// Only the asked grouping is summed: a product or category report needs no customer per sale.
// Groups are made in the order their customers, products or categories are first met, and each
// sold line adds its profit in the stored order, however the sales were read.
class ProfitGroups {
 public:
  explicit ProfitGroups(std::shared_ptr<const ProfitPricing> pricing)
      : pricing_(std::move(pricing)),
        grouping_(pricing_->grouping()),
        labels_as_stored_(pricing_->labels_as_stored()) {
    if (grouping_ == ProfitGrouping::product) {
      product_groups_.assign(static_cast<size_t>(pricing_->names()), -1);
    }
    lines_.reserve(static_cast<size_t>(pricing_->products()));
    groups_.reserve(grouping_ == ProfitGrouping::product ? pricing_->products() : 64);
  }

  bool by_customer() const { return grouping_ == ProfitGrouping::customer; }

  // The next customer, by the stored bytes of the name; numbered as the sales' reader numbers
  // them.
  void meet_customer(std::string_view stored) { (void)customer_of(stored); }
  // The next line, priced once.
  void meet_line(std::string_view name, std::string_view barcode) {
    lines_.push_back(line_of(pricing_->price(name, barcode), name));
  }

  // A line adds its profit to its customer's (by customer only), its product's or its
  // category's group.
  void add(const LineRecord& r) {
    const Line& line = lines_[static_cast<size_t>(r.line)];
    groups_.add(by_customer() ? customer_groups_[static_cast<size_t>(r.customer)] : line.group,
                line_profit({nullptr, line.unit_cost}, r.quantity, r.total));
  }

  void add(const RecordBatch& batch) {
    std::uint32_t start = 0;
    for (const std::uint32_t end : batch.customer_ends) {
      meet_customer(std::string_view(batch.customer_bytes).substr(start, end - start));
      start = end;
    }
    start = 0;
    const std::string_view bytes(batch.line_bytes);
    for (const RecordBatch::NewLine& l : batch.lines) {
      meet_line(bytes.substr(start, l.name_end - start),
                bytes.substr(l.name_end, l.barcode_end - l.name_end));
      start = l.barcode_end;
    }
    for (const LineRecord& r : batch.records) add(r);
  }

  // A run read and priced on its own thread: its lines meet their groups in the order first
  // met, then its sales add their lines in order.
  void add(const PricedRun& run) {
    std::vector<Line> lines;
    if (!by_customer()) {
      lines.reserve(run.lines.size());
      for (size_t i = 0; i < run.lines.size(); ++i) {
        lines.push_back(line_of(run.lines[i], run.sales.line(static_cast<int>(i)).first));
      }
    }
    int group = 0;
    const auto visit_sale = [&](std::string_view customer) {
      if (by_customer()) group = customer_groups_[static_cast<size_t>(customer_of(customer))];
    };
    const auto visit_line = [&](int number, double quantity, double total) {
      const auto n = static_cast<size_t>(number);
      groups_.add(by_customer() ? group : lines[n].group,
                  line_profit({nullptr, run.lines[n].unit_cost}, quantity, total));
    };
    run.sales.each_sale(visit_sale, visit_line);
  }

  // A return takes back its total and the profit it had made; the product is sought by the
  // returned name as a barcode, then as a name.
  void add(const PeriodReturn& r) {
    const int customer = by_customer() ? customer_of(r.customer_name) : 0;
    bool added = false;
    const int known = returned_.find_or_add(r.product_name, {}, added);
    if (added) {
      returned_lines_.push_back(
          line_of(pricing_->price(r.product_name, r.product_name), r.product_name));
    }
    const Line& line = returned_lines_[static_cast<size_t>(known)];
    groups_.add(by_customer() ? customer_groups_[static_cast<size_t>(customer)] : line.group,
                line_profit({nullptr, line.unit_cost}, -r.quantity, -r.total));
  }

  GroupedRows take() { return groups_.take(); }

 private:
  struct Line {
    double unit_cost;
    int group;  // product or category; unused by customer
  };

  int customer_of(std::string_view stored) {
    bool added = false;
    const int customer = customers_.find_or_add(stored, {}, added);
    if (added) customer_groups_.push_back(groups_.index_of(pricing_->customer_label(stored)));
    return customer;
  }

  // The group of a line first met, each label made once per name and per category.
  Line line_of(const PricedLine& priced, std::string_view name) {
    Line line{priced.unit_cost, 0};
    if (grouping_ == ProfitGrouping::product) {
      // A product's name by its number, any other name by its bytes.
      int* group = nullptr;
      if (priced.name >= 0) {
        group = &product_groups_[static_cast<size_t>(priced.name)];
      } else {
        bool added = false;
        const int known = other_names_.find_or_add(name, {}, added);
        if (added) other_groups_.push_back(-1);
        group = &other_groups_[static_cast<size_t>(known)];
      }
      if (*group < 0) {
        const QString label = pricing_->product_label(name);
        const bool distinct =
            labels_as_stored_ && groups_.only_distinct() &&
            QByteArrayView(name.data(), static_cast<qsizetype>(name.size())).isValidUtf8();
        *group = distinct ? groups_.add_distinct(label) : groups_.index_of(label);
      }
      line.group = *group;
    } else if (grouping_ == ProfitGrouping::category) {
      auto category = category_index_.find(priced.category);
      if (category == category_index_.end()) {
        category = category_index_
                       .emplace(priced.category,
                                groups_.index_of(pricing_->category_label(priced.category)))
                       .first;
      }
      line.group = category->second;
    }
    return line;
  }

  std::shared_ptr<const ProfitPricing> pricing_;
  ProfitGrouping grouping_;
  Groups groups_;
  std::vector<Line> lines_;  // by line number
  BytePairIndex customers_;
  std::vector<int> customer_groups_;  // by customer number
  bool labels_as_stored_;
  std::vector<int> product_groups_;                 // by product name number; -1 until met
  BytePairIndex other_names_;                       // names no product has
  std::vector<int> other_groups_;                   // by other name number
  std::unordered_map<qint64, int> category_index_;  // 0: no category
  BytePairIndex returned_;
  std::vector<Line> returned_lines_;  // by returned name number
};

const auto cut_sold_lines = [](std::string_view items, auto& add_line) {
  each_sold_record(items,
                   [&](const SoldRecord& r) { add_line(r.name, r.barcode, r.quantity, r.total); });
};

// A return as read beside the sales, kept until they are summed.
struct KeptReturn {
  std::string product_name;
  double quantity;
  double total;
  std::string customer_name;
};

// The period in runs of days, each read, cut and priced on a thread of its own while one more
// reads the products and the returns; the runs are then summed in order on the calling thread.
// None when the period does not divide or the database is not the program's.
constexpr int kRuns = 4;

std::optional<GroupedRows> profit_rows_in_runs(db::Connection& conn, const ReportPeriod& period,
                                               ProfitGrouping grouping) {
  const std::vector<ReportPeriod> runs = day_runs(period, kRuns);
  if (runs.size() < 2) return std::nullopt;
  // The runs after the first, then the products followed by the returns.
  ConnectionsBeside beside(conn, runs.size());
  if (beside.size() < runs.size()) return std::nullopt;
  db::Connection& products = beside[runs.size() - 1];
  const bool by_customer = grouping == ProfitGrouping::customer;

  // The runs price their lines as soon as the products are read; the returns are read after.
  std::promise<std::shared_ptr<const ProfitPricing>> pricing_read;
  std::shared_future<std::shared_ptr<const ProfitPricing>> pricing =
      pricing_read.get_future().share();
  // Whatever fails, this future waits for its task as it goes, before the connection closes.
  std::future<std::vector<KeptReturn>> returns = std::async(std::launch::async, [&] {
    try {
      pricing_read.set_value(std::make_shared<ProfitPricing>(products, grouping));
    } catch (...) {
      pricing_read.set_exception(std::current_exception());
      throw;
    }
    std::vector<KeptReturn> kept;
    each_period_return(products, period, by_customer, [&](const PeriodReturn& r) {
      kept.push_back(
          {std::string(r.product_name), r.quantity, r.total, std::string(r.customer_name)});
    });
    return kept;
  });

  std::vector<PricedRun> priced(runs.size());
  std::unique_ptr<ProfitGroups> groups;
  read_runs_beside(
      conn, beside, runs.size(),
      [&](db::Connection& c, size_t i) {
        read_cut_run(conn, c, cut_sales_sql(runs[i], by_customer), runs[i], cut_sold_lines,
                     priced[i].sales);
        priced[i].price(*pricing.get());
      },
      [&](size_t i) {
        if (!groups) groups = std::make_unique<ProfitGroups>(pricing.get());
        groups->add(priced[i]);
        priced[i] = PricedRun();
      });
  for (const KeptReturn& r : returns.get()) {
    groups->add(PeriodReturn{r.product_name, r.quantity, r.total, r.customer_name, std::nullopt});
  }
  return groups->take();
}

}  // namespace

std::optional<ProfitGrouping> profit_grouping(const QString& value) {
  if (value == QLatin1String("customer")) return ProfitGrouping::customer;
  if (value == QLatin1String("product")) return ProfitGrouping::product;
  if (value == QLatin1String("category")) return ProfitGrouping::category;
  return std::nullopt;
}

ReportPeriod profit_period(const ReportFilter& filter, const QDateTime& now) {
  return report_period(filter, now, PeriodForm::row_date);
}

void each_period_return(db::Connection& conn, const ReportPeriod& period, bool with_sale,
                        const std::function<void(const PeriodReturn&)>& visit) {
  // The period tests the return's own `date`, inside the sub-select, before the sale is joined;
  // no ORDER BY, which would trade the day index for a scan of every return.
  const QString sql =
      with_sale ? QStringLiteral(
                      "SELECT sr.product_name, sr.quantity, sr.total, st.customer_name, "
                      "st.employee_id FROM (SELECT id, sale_id, product_name, quantity, "
                      "total, date FROM sales_returns ") +
                      period.where_clause() +
                      QStringLiteral(") sr LEFT JOIN sales_transactions st ON st.id = sr.sale_id")
                : QStringLiteral(
                      "SELECT product_name, quantity, total, NULL, NULL FROM "
                      "sales_returns ") +
                      period.where_clause();
  PeriodReturn ret;
  conn.each_row(sql, period.params, [&](const db::RowCursor& r) {
    ret.product_name = r.utf8(0);
    ret.quantity = r.real(1, 0.0);
    ret.total = r.real(2, 0.0);
    ret.customer_name = r.utf8(3);
    ret.employee_id = r.is_null(4) ? std::nullopt : std::optional<qint64>(r.integer(4));
    visit(static_cast<const PeriodReturn&>(ret));
  });
}

GroupedRows profit_rows(db::Connection& conn, const ReportPeriod& period, ProfitGrouping grouping) {
  if (auto rows = profit_rows_in_runs(conn, period, grouping)) return std::move(*rows);
  // One run: the sales are stepped and their lines cut and numbered in order (sale_runs.h),
  // while another thread reads the products, in two halves at once on connections of their own
  // (when the database is the program's), and prices the lines in the order they came.
  ConnectionsBeside beside(conn, 2);
  std::unique_ptr<ProfitGroups> read_here =
      beside.size() == 2
          ? nullptr
          : std::make_unique<ProfitGroups>(std::make_shared<ProfitPricing>(conn, grouping));
  const bool by_customer = grouping == ProfitGrouping::customer;
  Handover<RecordBatch> hand(kWaitingBatches);
  LineKeys keys;
  const auto end_after = [](std::string& to, std::string_view bytes) {
    to.append(bytes);
    return static_cast<std::uint32_t>(to.size());
  };
  std::unique_ptr<ProfitGroups> groups = hand_over(
      hand,
      [&](Handover<RecordBatch>& from) {
        std::unique_ptr<ProfitGroups> priced =
            read_here ? std::move(read_here)
                      : std::make_unique<ProfitGroups>(
                            std::make_shared<ProfitPricing>(beside[0], grouping, &beside[1]));
        while (auto batch = from.pop()) {
          priced->add(*batch);
          from.give_back(std::move(batch));
        }
        return priced;
      },
      [&](Handover<RecordBatch>& to) {
        std::unique_ptr<RecordBatch> batch = to.take_empty();
        int customer = 0;
        each_cut_sale(
            conn, period, by_customer, 1, cut_sold_lines,
            [&](std::string_view customer_name) {
              if (batch->records.size() >= kBatchLines) {
                to.hand_on(std::move(batch));
                batch = to.take_empty();
              }
              if (!by_customer) return;
              bool added = false;
              customer = keys.customers.find_or_add(customer_name, {}, added);
              if (added) {
                batch->customer_ends.push_back(end_after(batch->customer_bytes, customer_name));
              }
            },
            [&](std::string_view name, std::string_view barcode) {
              bool added = false;
              const int line = keys.lines.find_or_add(name, barcode, added);
              if (added) {
                const std::uint32_t name_end = end_after(batch->line_bytes, name);
                batch->lines.push_back({name_end, end_after(batch->line_bytes, barcode)});
              }
              return line;
            },
            [&](int line, double quantity, double total) {
              batch->records.push_back({customer, line, quantity, total});
            });
        to.hand_on(std::move(batch));
      });

  each_period_return(conn, period, by_customer, [&](const PeriodReturn& r) { groups->add(r); });
  return groups->take();
}

}  // namespace pos::reports
