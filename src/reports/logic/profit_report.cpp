#include "reports/logic/profit_report.h"

#include <QHash>
#include <string>

#include "core/text.h"
#include "reports/logic/line_profit.h"

namespace pos::reports {

namespace {

QString text_of(std::string_view bytes) { return utf8_text(bytes); }

// The profit of one report summed as its sales and returns are read: groups are made in the order
// their customers, products or categories are first met, and each line adds its profit in the
// stored order. Each distinct line is priced once, each label made once per name, category or
// customer.
class ProfitSums {
 public:
  ProfitSums(db::Connection& conn, ProfitGrouping grouping)
      : grouping_(grouping), catalog_(conn, grouping == ProfitGrouping::category) {
    if (grouping_ == ProfitGrouping::category) categories_.emplace(conn);
    // About one distinct line per product: no rehash while the lines come in.
    reserve_line_pairs(lines_, catalog_.size());
    if (grouping_ == ProfitGrouping::product) {
      group_of_label_.reserve(static_cast<qsizetype>(catalog_.size()));
      rows_.reserve(catalog_.size());
    }
  }

  bool by_customer() const { return grouping_ == ProfitGrouping::customer; }

  // The next sale, by the stored bytes of its customer's name; by customer only.
  void sale(std::string_view customer) { sale_group_ = customer_group(customer); }
  void line(const SoldRecord& r) {
    const Line& line =
        at_line_pair(lines_, {r.name, r.barcode}, [&] { return priced(r.name, r.barcode); });
    add(by_customer() ? sale_group_ : line.group, r.quantity, r.total, line.unit_cost);
  }
  // A return takes back its total and the profit it had made; the product is sought by the
  // returned name as a barcode, then as a name.
  void returned(const PeriodReturn& r) {
    const int customer = by_customer() ? customer_group(r.customer_name) : 0;
    auto it = returned_.find(r.product_name);
    if (it == returned_.end()) {
      it = returned_.emplace(std::string(r.product_name), priced(r.product_name, r.product_name))
               .first;
    }
    const Line& line = it->second;
    add(by_customer() ? customer : line.group, -r.quantity, -r.total, line.unit_cost);
  }

  GroupedRows take() {
    // Customers are summed by who they are and labelled once summed.
    if (by_customer())
      for (GroupedRow& row : rows_) row.label = customer_label(row.label);
    sort_by_amount(rows_);
    return std::move(rows_);
  }

 private:
  struct Line {
    double unit_cost;
    int group;  // product or category; unused by customer
  };

  void add(int group, double quantity, double total, double unit_cost) {
    rows_[static_cast<size_t>(group)].amount += line_profit({nullptr, unit_cost}, quantity, total);
  }
  int group_of(const QString& label) {
    // One look-up whether or not the label is new: a new one holds 0 until given its row.
    int& place = group_of_label_[label];
    if (place == 0) {
      rows_.push_back({label, 0.0});
      place = static_cast<int>(rows_.size());
    }
    return place - 1;
  }
  int customer_group(std::string_view stored) {
    auto it = customers_.find(stored);
    if (it == customers_.end()) {
      const int group = group_of(customer_identity(text_of(stored)));
      it = customers_.emplace(std::string(stored), group).first;
    }
    return it->second;
  }
  Line priced(std::string_view name, std::string_view barcode) {
    const LineMatch match = catalog_.lookup(name, barcode);
    Line line{match.unit_cost, 0};
    if (grouping_ == ProfitGrouping::product) {
      // By the name on the line, shown in the interface language.
      line.group = group_of(catalog_.product_label(name));
    } else if (grouping_ == ProfitGrouping::category) {
      line.group = group_of(categories_->label(match.product));
    }
    return line;
  }

  ProfitGrouping grouping_;
  LineCosts catalog_;
  std::optional<CategoryLabels> categories_;  // by category only
  GroupedRows rows_;
  QHash<QString, int> group_of_label_;  // group + 1; by customer, keyed by her identity
  int sale_group_ = 0;
  ByLinePair<Line> lines_;
  ByBytes<Line> returned_;  // by returned name
  ByBytes<int> customers_;  // customer bytes to group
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
  const db::ReadSnapshot snapshot(conn);
  ProfitSums sums(conn, grouping);
  const bool by_customer = sums.by_customer();
  // Through the sales day index; the customer is read only when it is the grouping.
  conn.each_row((by_customer ? QStringLiteral("SELECT customer_name, items_detail ")
                             : QStringLiteral("SELECT NULL, items_detail ")) +
                    QStringLiteral("FROM sales_transactions st ") + period.where_clause(),
                period.params, [&](const db::RowCursor& cur) {
                  const std::string_view items = cur.utf8(1);
                  if (items.empty()) return;
                  if (by_customer) sums.sale(cur.utf8(0));
                  each_sold_record(items, [&](const SoldRecord& r) { sums.line(r); });
                });
  each_period_return(conn, period, by_customer, [&](const PeriodReturn& r) { sums.returned(r); });
  return sums.take();
}

}  // namespace pos::reports
