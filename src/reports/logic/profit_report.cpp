#include "reports/logic/profit_report.h"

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
    auto it = index_.constFind(label);
    if (it != index_.constEnd()) return *it;
    const int i = static_cast<int>(rows_.size());
    index_.insert(label, i);
    rows_.push_back({label, 0.0});
    return i;
  }
  void add(int index, double amount) { rows_[static_cast<size_t>(index)].amount += amount; }
  GroupedRows take() {
    sort_by_amount(rows_);
    return std::move(rows_);
  }

 private:
  QHash<QString, int> index_;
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

// Only the asked grouping is summed: a product or category report needs no customer per sale.
// Customers and lines are met in the order they were numbered, each once.
class ProfitGroups {
 public:
  ProfitGroups(db::Connection& conn, ProfitGrouping grouping, db::Connection* helper = nullptr)
      : grouping_(grouping),
        catalog_(conn, grouping == ProfitGrouping::category, helper),
        product_index_(grouping == ProfitGrouping::product ? static_cast<size_t>(catalog_.size())
                                                           : 0) {
    if (grouping_ == ProfitGrouping::category) {
      for (const db::Row& c : conn.execute(QStringLiteral("SELECT id, name FROM categories"))) {
        if (!c.is_null(0)) categories_.insert(c.integer(0), c.text(1));
      }
      no_category_ = _(QStringLiteral("rpt_no_category"));
    }
    if (grouping_ == ProfitGrouping::customer) cash_customer_ = _(QStringLiteral("cash_customer"));
    lines_.reserve(static_cast<size_t>(catalog_.size()));
    groups_.reserve(grouping == ProfitGrouping::product ? catalog_.size() : 64);
  }

  bool by_customer() const { return grouping_ == ProfitGrouping::customer; }

  // The next customer, by the stored bytes of the name.
  void meet_customer(std::string_view stored) {
    const QString name = text_of(stored);
    customer_groups_.push_back(
        groups_.index_of(name.isEmpty() ? cash_customer_ : translate_customer_name(name)));
  }
  // The next line, priced once.
  void meet_line(std::string_view name, std::string_view barcode) {
    lines_.push_back(line_info(catalog_.lookup(name, barcode), name));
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

  GroupedRows take() { return groups_.take(); }

 private:
  struct Line {
    double unit_cost;
    int group;  // product or category; unused by customer
  };

  // The group of a line first met, each label made once per name and per category.
  Line line_info(const LineMatch& match, std::string_view name) {
    Line line{match.unit_cost, 0};
    if (grouping_ == ProfitGrouping::product) {
      bool added = false;
      const int known = product_index_.find_or_add(name, {}, added);
      if (added) product_groups_.push_back(groups_.index_of(catalog_.product_label(name)));
      line.group = product_groups_[static_cast<size_t>(known)];
    } else if (grouping_ == ProfitGrouping::category) {
      const qint64 category_id =
          match.product && match.product->category_id ? *match.product->category_id : 0;
      auto category = category_index_.find(category_id);
      if (category == category_index_.end()) {
        const QString label =
            category_id ? categories_.value(category_id, no_category_) : no_category_;
        category = category_index_.emplace(category_id, groups_.index_of(label)).first;
      }
      line.group = category->second;
    }
    return line;
  }

  ProfitGrouping grouping_;
  ProductCatalog catalog_;
  QHash<qint64, QString> categories_;
  QString cash_customer_;
  QString no_category_;
  Groups groups_;
  std::vector<Line> lines_;           // by line number
  std::vector<int> customer_groups_;  // by customer number
  BytePairIndex product_index_;
  std::vector<int> product_groups_;                 // by product name number
  std::unordered_map<qint64, int> category_index_;  // 0: no category
};

// The sales are read in one run, stepped on the calling thread and cut beside it: with the
// products and the pricing on a thread of their own, more runs only wait longer on each other.
constexpr int kReadThreads = 1;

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
  // The sales are stepped and their lines cut and numbered in order (sale_runs.h), while another
  // thread reads the products on a connection of its own (when the database is the program's)
  // and prices the lines in the order they came.
  std::optional<db::Connection> beside = connect_db_beside(conn);
  std::optional<db::Connection> helper = beside ? connect_db_beside(conn) : std::nullopt;
  std::unique_ptr<ProfitGroups> read_here =
      beside ? nullptr : std::make_unique<ProfitGroups>(conn, grouping);
  const bool by_customer = grouping == ProfitGrouping::customer;
  Handover<RecordBatch> hand(kWaitingBatches);
  LineKeys keys;
  const auto end_after = [](std::string& to, std::string_view bytes) {
    to.append(bytes);
    return static_cast<std::uint32_t>(to.size());
  };
  const auto cut = [](std::string_view items, auto& add_line) {
    each_sold_record(items,
                     [&](const SoldRecord& r) { add_line(r.name, r.barcode, r.quantity, r.total); });
  };
  std::unique_ptr<ProfitGroups> groups = hand_over(
      hand,
      [&](Handover<RecordBatch>& from) {
        std::unique_ptr<ProfitGroups> priced =
            read_here ? std::move(read_here)
                      : std::make_unique<ProfitGroups>(*beside, grouping,
                                                       helper ? &*helper : nullptr);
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
            conn, period, by_customer, kReadThreads, cut,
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

  // A return takes back its total and the profit it had made; the product is sought by the
  // returned name as a barcode, then as a name.
  each_period_return(conn, period, by_customer, [&](const PeriodReturn& r) {
    bool added = false;
    int customer = 0;
    if (by_customer) {
      customer = keys.customers.find_or_add(r.customer_name, {}, added);
      if (added) groups->meet_customer(r.customer_name);
    }
    const int line = keys.lines.find_or_add(r.product_name, r.product_name, added);
    if (added) groups->meet_line(r.product_name, r.product_name);
    groups->add(LineRecord{customer, line, -r.quantity, -r.total});
  });
  return groups->take();
}

}  // namespace pos::reports
