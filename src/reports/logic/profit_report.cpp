#include "reports/logic/profit_report.h"

#include <QHash>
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

class ProfitGroups {
 public:
  explicit ProfitGroups(db::Connection& conn) : catalog_(conn) {
    for (const db::Row& c : conn.execute(QStringLiteral("SELECT id, name FROM categories"))) {
      if (!c.is_null(0)) categories_.insert(c.integer(0), c.text(1));
    }
    lines_.reserve(4096);
    customer_index_.reserve(1024);
    cash_customer_ = _(QStringLiteral("cash_customer"));
    no_category_ = _(QStringLiteral("rpt_no_category"));
  }

  // The customer's group, by the stored bytes of the name.
  int customer(std::string_view stored) {
    auto it = customer_index_.find(stored);
    if (it == customer_index_.end()) {
      const QString name = text_of(stored);
      it = customer_index_
               .emplace(keep(stored),
                        customers_.index_of(name.isEmpty() ? cash_customer_
                                                           : translate_customer_name(name)))
               .first;
    }
    return it->second;
  }

  // A line adds its profit to its customer's, its product's and its category's group.
  void add_line(int customer_group, std::string_view name, std::string_view barcode,
                double quantity, double total) {
    key_.assign(name);
    key_ += '\0';
    key_ += barcode;
    auto it = lines_.find(std::string_view(key_));
    if (it == lines_.end()) {
      it = lines_.emplace(keep(key_), line_info(catalog_.lookup(name, barcode), name)).first;
    }
    const Line& line = it->second;
    const double profit = line_profit(line.match, quantity, total);
    customers_.add(customer_group, profit);
    products_.add(line.product_group, profit);
    categories_groups_.add(line.category_group, profit);
  }

  GroupedRows take(ProfitGrouping grouping) {
    switch (grouping) {
      case ProfitGrouping::customer:
        return customers_.take();
      case ProfitGrouping::product:
        return products_.take();
      case ProfitGrouping::category:
        break;
    }
    return categories_groups_.take();
  }

 private:
  struct Line {
    LineMatch match;
    int product_group;
    int category_group;
  };

  // The groups of a line first met, each label made once per name and per category.
  Line line_info(const LineMatch& match, std::string_view name) {
    auto product = product_index_.find(name);
    if (product == product_index_.end()) {
      product = product_index_
                    .emplace(kept_.emplace_back(name),
                             products_.index_of(catalog_.product_label(text_of(name))))
                    .first;
    }
    const qint64 category_id =
        match.product && match.product->category_id ? *match.product->category_id : 0;
    auto category = category_index_.find(category_id);
    if (category == category_index_.end()) {
      const QString label =
          category_id ? categories_.value(category_id, no_category_) : no_category_;
      category = category_index_.emplace(category_id, categories_groups_.index_of(label)).first;
    }
    return {match, product->second, category->second};
  }

  ProductCatalog catalog_;
  QHash<qint64, QString> categories_;
  QString cash_customer_;
  QString no_category_;
  Groups customers_;
  Groups products_;
  Groups categories_groups_;
  // The maps' keys view the strings kept here, which never move.
  std::string_view keep(std::string_view bytes) { return kept_.emplace_back(bytes); }
  std::deque<std::string> kept_;
  std::unordered_map<std::string_view, Line> lines_;
  std::unordered_map<std::string_view, int> product_index_;
  std::unordered_map<qint64, int> category_index_;  // 0: no category
  std::unordered_map<std::string_view, int> customer_index_;
  std::string key_;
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
  ProfitGroups groups(conn);
  const QString sql =
      QStringLiteral("SELECT customer_name, items_detail FROM sales_transactions ") +
      period.where_clause();
  conn.each_row(sql, period.params, [&](const db::RowCursor& cur) {
    if (cur.is_null(1)) return;
    const std::string_view items = cur.utf8(1);
    if (items.empty()) return;
    const int customer = groups.customer(cur.utf8(0));
    each_sold_record(items, [&](const SoldRecord& r) {
      groups.add_line(customer, r.name, r.barcode, r.quantity, r.total);
    });
  });
  // A return takes back its total and the profit it had made; the product is sought by the
  // returned name as a barcode, then as a name.
  for (const PeriodReturn& r : period_returns(conn, period)) {
    const std::string name = r.product_name.toStdString();
    groups.add_line(groups.customer(r.customer_name.toStdString()), name, name, -r.quantity,
                    -r.total);
  }
  return groups.take(grouping);
}

}  // namespace pos::reports
