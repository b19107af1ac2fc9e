#include "reports/logic/profit_report.h"

#include <QHash>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/display_translation.h"
#include "core/translator.h"
#include "reports/logic/line_profit.h"

namespace pos::reports {

namespace {

// Totals under labels, in the order the labels were first met.
class Groups {
 public:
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

std::uint64_t mix_bytes(std::string_view s, std::uint64_t h) {
  constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ULL;
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, s.data() + i, 8);
    h = (h ^ w) * kMul;
    h ^= h >> 29;
  }
  std::uint64_t w = 0;
  std::memcpy(&w, s.data() + i, s.size() - i);
  h = (h ^ w ^ (static_cast<std::uint64_t>(s.size()) << 56)) * kMul;
  return h ^ (h >> 32);
}

// Small numbers for the distinct (first, second) byte pairs met, in the order met. A report
// looks up every sold line, so the pairs sit in one open-addressing table with their bytes in
// one buffer: no node to chase and no key to build per look-up.
class PairIndex {
 public:
  PairIndex() { slots_.assign(1024, Slot{}); }

  // The pair's number, or -1 when it was not met yet.
  int find(std::string_view first, std::string_view second) {
    hash_ = mix_bytes(second, mix_bytes(first, 0x243F6A8885A308D3ULL));
    for (size_t i = hash_ & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
      const Slot& s = slots_[i];
      if (s.number < 0) {
        free_ = i;
        return -1;
      }
      if (s.hash == hash_ && s.first_size == first.size() && s.second_size == second.size() &&
          std::string_view(bytes_.data() + s.offset, first.size()) == first &&
          std::string_view(bytes_.data() + s.offset + first.size(), second.size()) == second)
        return s.number;
    }
  }

  // Numbers the pair the last find() missed, with those same arguments.
  int add(std::string_view first, std::string_view second) {
    const int number = count_++;
    slots_[free_] = {hash_, bytes_.size(), static_cast<std::uint32_t>(first.size()),
                     static_cast<std::uint32_t>(second.size()), number};
    bytes_.append(first);
    bytes_.append(second);
    if (static_cast<size_t>(count_) * 2 > slots_.size()) grow();
    return number;
  }

 private:
  struct Slot {
    std::uint64_t hash = 0;
    size_t offset = 0;
    std::uint32_t first_size = 0;
    std::uint32_t second_size = 0;
    int number = -1;
  };

  void grow() {
    std::vector<Slot> old(slots_.size() * 2, Slot{});
    old.swap(slots_);
    for (const Slot& s : old) {
      if (s.number < 0) continue;
      size_t i = s.hash & (slots_.size() - 1);
      while (slots_[i].number >= 0) i = (i + 1) & (slots_.size() - 1);
      slots_[i] = s;
    }
  }

  std::vector<Slot> slots_;
  std::string bytes_;
  std::uint64_t hash_ = 0;
  size_t free_ = 0;
  int count_ = 0;
};

// Only the asked grouping is summed: a product or category report needs no customer per sale.
class ProfitGroups {
 public:
  ProfitGroups(db::Connection& conn, ProfitGrouping grouping)
      : grouping_(grouping), catalog_(conn) {
    if (grouping_ == ProfitGrouping::category) {
      for (const db::Row& c : conn.execute(QStringLiteral("SELECT id, name FROM categories"))) {
        if (!c.is_null(0)) categories_.insert(c.integer(0), c.text(1));
      }
      no_category_ = _(QStringLiteral("rpt_no_category"));
    }
    if (grouping_ == ProfitGrouping::customer) cash_customer_ = _(QStringLiteral("cash_customer"));
    lines_.reserve(4096);
  }

  bool by_customer() const { return grouping_ == ProfitGrouping::customer; }

  // The customer's group, by the stored bytes of the name.
  int customer(std::string_view stored) {
    int known = customer_index_.find(stored, {});
    if (known < 0) {
      customer_index_.add(stored, {});
      const QString name = text_of(stored);
      known = groups_.index_of(name.isEmpty() ? cash_customer_ : translate_customer_name(name));
      customer_groups_.push_back(known);
      return known;
    }
    return customer_groups_[static_cast<size_t>(known)];
  }

  // A line adds its profit to its customer's (customer_group, by customer only), its product's
  // or its category's group.
  void add_line(int customer_group, std::string_view name, std::string_view barcode,
                double quantity, double total) {
    int known = line_index_.find(name, barcode);
    if (known < 0) {
      known = line_index_.add(name, barcode);
      lines_.push_back(line_info(catalog_.lookup(name, barcode), name));
    }
    const Line& line = lines_[static_cast<size_t>(known)];
    groups_.add(by_customer() ? customer_group : line.group,
                line_profit({nullptr, line.unit_cost}, quantity, total));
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
      auto product = product_index_.find(name);
      if (product == product_index_.end()) {
        product = product_index_
                      .emplace(kept_.emplace_back(name),
                               groups_.index_of(catalog_.product_label(text_of(name))))
                      .first;
      }
      line.group = product->second;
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
  PairIndex line_index_;
  std::vector<Line> lines_;  // by line number
  PairIndex customer_index_;
  std::vector<int> customer_groups_;  // by customer number
  // The map's keys view the strings kept here, which never move.
  std::deque<std::string> kept_;
  std::unordered_map<std::string_view, int> product_index_;
  std::unordered_map<qint64, int> category_index_;  // 0: no category
};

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

std::vector<PeriodReturn> period_returns(db::Connection& conn, const ReportPeriod& period) {
  // The period tests the return's own `date`, inside the sub-select, before the sale is joined;
  // no ORDER BY, which would trade the day index for a scan of every return.
  const QString sql = QStringLiteral(
                          "SELECT sr.product_name, sr.quantity, sr.total, st.customer_name, "
                          "st.employee_id FROM (SELECT id, sale_id, product_name, quantity, total, "
                          "date FROM sales_returns ") +
                      period.where_clause() +
                      QStringLiteral(") sr LEFT JOIN sales_transactions st ON st.id = sr.sale_id");
  std::vector<PeriodReturn> returns;
  for (const db::Row& r : conn.execute(sql, period.params)) {
    PeriodReturn ret{r.text(0), r.real(1, 0.0), r.real(2, 0.0), r.text(3), std::nullopt};
    if (!r.is_null(4)) ret.employee_id = r.integer(4);
    returns.push_back(std::move(ret));
  }
  return returns;
}

GroupedRows profit_rows(db::Connection& conn, const ReportPeriod& period, ProfitGrouping grouping) {
  ProfitGroups groups(conn, grouping);
  const bool by_customer = groups.by_customer();
  const QString sql = (by_customer ? QStringLiteral("SELECT customer_name, items_detail ")
                                   : QStringLiteral("SELECT NULL, items_detail ")) +
                      QStringLiteral("FROM sales_transactions ") + period.where_clause();
  conn.each_row(sql, period.params, [&](const db::RowCursor& cur) {
    if (cur.is_null(1)) return;
    const std::string_view items = cur.utf8(1);
    if (items.empty()) return;
    const int customer = by_customer ? groups.customer(cur.utf8(0)) : 0;
    each_sold_record(items, [&](const SoldRecord& r) {
      groups.add_line(customer, r.name, r.barcode, r.quantity, r.total);
    });
  });
  // A return takes back its total and the profit it had made; the product is sought by the
  // returned name as a barcode, then as a name.
  for (const PeriodReturn& r : period_returns(conn, period)) {
    const QByteArray name = r.product_name.toUtf8();
    const std::string_view bytes(name.constData(), static_cast<size_t>(name.size()));
    const int customer = by_customer ? groups.customer(r.customer_name.toStdString()) : 0;
    groups.add_line(customer, bytes, bytes, -r.quantity, -r.total);
  }
  return groups.take();
}

}  // namespace pos::reports
