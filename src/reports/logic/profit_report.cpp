#include "reports/logic/profit_report.h"

#include <QHash>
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

// Only the asked grouping is summed: a product or category report needs no customer per sale.
class ProfitGroups {
 public:
  ProfitGroups(db::Connection& conn, ProfitGrouping grouping)
      : grouping_(grouping),
        catalog_(conn, grouping == ProfitGrouping::category),
        line_index_(static_cast<size_t>(catalog_.size())),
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

  // The customer's group, by the stored bytes of the name.
  int customer(std::string_view stored) {
    bool added = false;
    const int known = customer_index_.find_or_add(stored, {}, added);
    if (added) {
      const QString name = text_of(stored);
      customer_groups_.push_back(
          groups_.index_of(name.isEmpty() ? cash_customer_ : translate_customer_name(name)));
    }
    return customer_groups_[static_cast<size_t>(known)];
  }

  // A line adds its profit to its customer's (customer_group, by customer only), its product's
  // or its category's group.
  void add_line(int customer_group, std::string_view name, std::string_view barcode,
                double quantity, double total) {
    bool added = false;
    const int known = line_index_.find_or_add(name, barcode, added);
    if (added) lines_.push_back(line_info(catalog_.lookup(name, barcode), name));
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
  BytePairIndex line_index_;
  std::vector<Line> lines_;  // by line number
  BytePairIndex customer_index_;
  std::vector<int> customer_groups_;  // by customer number
  BytePairIndex product_index_;
  std::vector<int> product_groups_;                 // by product name number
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
  ProfitGroups groups(conn, grouping);
  const bool by_customer = groups.by_customer();
  const QString sql = (by_customer ? QStringLiteral("SELECT customer_name, items_detail ")
                                   : QStringLiteral("SELECT NULL, items_detail ")) +
                      QStringLiteral("FROM sales_transactions ") + period.where_clause();
  conn.each_row(sql, period.params, [&](const db::RowCursor& cur) {
    const std::string_view items = cur.utf8(1);  // empty for NULL
    if (items.empty()) return;
    const int customer = by_customer ? groups.customer(cur.utf8(0)) : 0;
    each_sold_record(items, [&](const SoldRecord& r) {
      groups.add_line(customer, r.name, r.barcode, r.quantity, r.total);
    });
  });
  // A return takes back its total and the profit it had made; the product is sought by the
  // returned name as a barcode, then as a name.
  each_period_return(conn, period, by_customer, [&](const PeriodReturn& r) {
    const int customer = by_customer ? groups.customer(r.customer_name) : 0;
    groups.add_line(customer, r.product_name, r.product_name, -r.quantity, -r.total);
  });
  return groups.take();
}

}  // namespace pos::reports
