#include "reports/logic/grouped_reports.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/logic/product_catalog.h"
#include "core/customer_names.h"
#include "core/display_translation.h"
#include "core/text.h"
#include "core/translator.h"
#include "reports/logic/line_profit.h"
#include "sales/logic/sold_lines.h"

namespace pos::reports {

namespace {

// Sums under labels in order of first appearance.
class LabelSums {
 public:
  // Returns the label's place, for further amounts through add_at.
  size_t add(const QString& label, double amount) {
    auto it = index_.constFind(label);
    if (it == index_.constEnd()) {
      index_.insert(label, rows_.size());
      rows_.push_back({label, amount});
      return rows_.size() - 1;
    }
    rows_[*it].amount += amount;
    return *it;
  }
  void add_at(size_t place, double amount) { rows_[place].amount += amount; }
  void reserve(size_t labels) {
    index_.reserve(static_cast<qsizetype>(labels));
    rows_.reserve(labels);
  }
  GroupedRows take() { return std::move(rows_); }

 private:
  QHash<QString, size_t> index_;
  GroupedRows rows_;
};

QString with_where(const QString& head, const ReportPeriod& period, const QString& tail = {}) {
  QString sql = head;
  const QString where = period.where_clause();
  if (!where.isEmpty()) sql += QLatin1Char(' ') + where;
  if (!tail.isEmpty()) sql += QLatin1Char(' ') + tail;
  return sql;
}

// (stored text, SUM) rows of one GROUP BY statement, labelled and merged.
template <class Label>
GroupedRows grouped_sums(db::Connection& conn, const QString& sql, const ReportPeriod& period,
                         Label label) {
  LabelSums sums;
  for (const db::Row& row : conn.execute(sql, period.params)) {
    sums.add(label(row.is_null(0) ? QString() : row.text(0)), row.real(1, 0.0));
  }
  return sums.take();
}

QString text_of(std::string_view bytes) { return utf8_text(bytes); }

// Line readers ask number_line(name, barcode) for the caller's number of a line, then call
// add(number, value) per line; templates, as they run per line.

// Every sale line of the period's sales, in the stored order, on one read through the sales day
// index. Records at each " | ", else at each "|"; a record with fewer than 4 fields or whose line
// total is not a number is skipped. The others are numbered by name and barcode, the barcode
// empty unless `with_barcode`, and add their total.
template <class NumberLine, class Add>
void each_sale_line(db::Connection& conn, const ReportPeriod& period, bool with_barcode,
                    NumberLine&& number_line, Add&& add) {
  conn.each_row(
      QStringLiteral("SELECT items_detail FROM sales_transactions st ") + period.where_clause(),
      period.params, [&](const db::RowCursor& cur) {
        sales::each_sold_line(
            cur.utf8(0),
            [&](const sales::SoldLineView& line) {
              if (line.fields < 4 || !line.total) return;
              add(number_line(line.name, with_barcode ? line.barcode : std::string_view()),
                  *line.total);
            },
            LineBars::spaced_else_bare, sales::kSoldTotal);
      });
}

// A purchase-line number: a JSON number, a numeric text, or false / null / "" / 0 as 0 where
// `falsy_is_zero`; nullopt when it is no number.
std::optional<double> line_number(const QJsonValue& v, bool falsy_is_zero) {
  switch (v.type()) {
    case QJsonValue::Double:
      return v.toDouble();
    case QJsonValue::Bool:
      return v.toBool() ? 1.0 : 0.0;
    case QJsonValue::Null:
    case QJsonValue::Undefined:
      if (falsy_is_zero) return 0.0;
      return std::nullopt;
    case QJsonValue::String:
      if (falsy_is_zero && v.toString().isEmpty()) return 0.0;
      return parse_number(v.toString());
    default:
      return std::nullopt;
  }
}

QString json_text(const QJsonValue& v) {
  if (v.isString()) return v.toString();
  if (v.isDouble()) return number_text(v.toDouble());
  return QString();
}

// Every purchase line with a name and a readable value of the period's invoices. Invoices whose
// lines are not readable JSON (or not an array of objects) add nothing; a line whose numbers
// are not numbers is skipped, not the whole report.
template <class Visit>
void each_purchase_line(db::Connection& conn, const ReportPeriod& period, Visit&& visit) {
  const QString sql =
      QStringLiteral("SELECT items_json FROM purchase_receipts pr ") + period.where_clause();
  conn.each_row(sql, period.params, [&](const db::RowCursor& cur) {
    if (cur.is_null(0)) return;
    const std::string_view bytes = cur.utf8(0);
    if (bytes.empty()) return;
    const QJsonDocument doc = QJsonDocument::fromJson(
        QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!doc.isArray()) return;
    for (const QJsonValue& element : doc.array()) {
      if (!element.isObject()) continue;
      const QJsonObject line = element.toObject();
      const QString name = json_text(line.value(QStringLiteral("name")));
      if (name.isEmpty()) continue;
      const auto value = _parse_purchase_item_total(line);
      if (!value) continue;
      visit(name.toUtf8().toStdString(),
            json_text(line.value(QStringLiteral("barcode"))).toUtf8().toStdString(), *value);
    }
  });
}

struct SaleLines {
  bool with_barcode = true;
  template <class NumberLine, class Add>
  void operator()(db::Connection& conn, const ReportPeriod& period, NumberLine&& number_line,
                  Add&& add) const {
    each_sale_line(conn, period, with_barcode, number_line, add);
  }
};
struct PurchaseLines {
  template <class NumberLine, class Add>
  void operator()(db::Connection& conn, const ReportPeriod& period, NumberLine&& number_line,
                  Add&& add) const {
    each_purchase_line(conn, period,
                       [&](std::string_view name, std::string_view barcode, double value) {
                         add(number_line(name, barcode), value);
                       });
  }
};

// The shown name of each distinct stored name, by the first product of that name in the table:
// its translation in the interface language when one was entered, else the name as stored. One
// read of the products' names serves every name of the report. `column` is the translation
// column of the interface language, null when names show as stored.
std::vector<QString> shown_names(db::Connection& conn, const ByBytes<size_t>& numbers,
                                 const std::vector<std::string_view>& names, const char* column) {
  std::vector<QString> labels(names.size());
  if (column != nullptr && !names.empty()) {
    std::vector<bool> decided(names.size(), false);
    try {
      conn.each_row(
          QStringLiteral("SELECT name, %1 FROM products ORDER BY rowid").arg(QLatin1String(column)),
          {}, [&](const db::RowCursor& cur) {
            if (cur.is_null(0)) return;
            const auto it = numbers.find(cur.utf8(0));
            if (it == numbers.end() || decided[it->second]) return;
            decided[it->second] = true;
            const std::string_view translated = cur.utf8(1);
            if (!translated.empty()) labels[it->second] = text_of(translated);
          });
    } catch (const db::DbError&) {
      // A failed read only leaves the names it did not reach as stored.
    }
  }
  // A carton line ("Water (كرتون)") is no product's name: it shows its unit in the interface
  // language, as its receipt did.
  std::vector<size_t> with_unit;
  std::vector<catalog::LineKey> keys;
  for (size_t k = 0; k < labels.size(); ++k) {
    if (!labels[k].isNull()) continue;
    labels[k] = text_of(names[k]);
    if (column != nullptr && !names[k].empty() && names[k].back() == ')') {
      with_unit.push_back(k);
      keys.push_back({labels[k], {}});
    }
  }
  if (!keys.empty()) {
    try {
      const QStringList shown = catalog::shown_line_names(conn, keys);
      for (size_t i = 0; i < with_unit.size(); ++i)
        labels[with_unit[i]] = shown.value(static_cast<qsizetype>(i), labels[with_unit[i]]);
    } catch (const db::DbError&) {
      // They show as stored.
    }
  }
  return labels;
}

template <class Each>
GroupedRows lines_by_product(db::Connection& conn, const ReportPeriod& period, Each each) {
  // Summed under the stored bytes of the name; text is made once per name.
  ByBytes<size_t> numbers;
  std::vector<std::string_view> names;  // into the keys of `numbers`, which stay put
  std::vector<double> sums;
  each(
      conn, period,
      [&](std::string_view name, std::string_view) {
        auto it = numbers.find(name);
        if (it == numbers.end()) {
          it = numbers.emplace(std::string(name), sums.size()).first;
          names.push_back(it->first);
          sums.push_back(0.0);
        }
        return it->second;
      },
      [&](size_t k, double value) { sums[k] += value; });
  const QString lang = translator().current_language();
  // Fixed column names only.
  const char* column = lang == QLatin1String("en")   ? "name_en"
                       : lang == QLatin1String("fr") ? "name_fr"
                                                     : nullptr;
  const std::vector<QString> labels = shown_names(conn, numbers, names, column);
  // Names that show alike (a translation, bytes that are no UTF-8) become one row, at the first
  // one's place.
  LabelSums merged;
  merged.reserve(labels.size());
  for (size_t k = 0; k < labels.size(); ++k) merged.add(labels[k], sums[k]);
  GroupedRows rows = merged.take();
  sort_by_amount(rows);
  return rows;
}

template <class Each>
GroupedRows lines_by_category(db::Connection& conn, const ReportPeriod& period, Each each) {
  // The product of a line is the catalogue's, as for the profit figures and the details card.
  const catalog::ProductCatalog products(
      conn, catalog::CatalogFields{.categories = true, .translations = false});
  const CategoryLabels categories(conn);
  // Each distinct (name, barcode) is matched once; its lines add to its label's place.
  ByLinePair<size_t> place_of_line;
  reserve_line_pairs(place_of_line, products.size());
  LabelSums sums;
  each(
      conn, period,
      [&](std::string_view name, std::string_view barcode) {
        return at_line_pair(place_of_line, {name, barcode}, [&] {
          return sums.add(categories.label(products.find(name, barcode)), 0.0);
        });
      },
      [&](size_t place, double value) { sums.add_at(place, value); });
  GroupedRows rows = sums.take();
  sort_by_amount(rows);
  return rows;
}

}  // namespace

void sort_by_amount(GroupedRows& rows) {
  std::stable_sort(rows.begin(), rows.end(),
                   [](const GroupedRow& a, const GroupedRow& b) { return a.amount > b.amount; });
}

QString customer_identity(const QString& stored_name) {
  return stored_name.isEmpty() ? QString::fromUtf8(kCashCustomer) : stored_name;
}

QString customer_label(const QString& stored_name) {
  return shown_customer_name(customer_identity(stored_name));
}

QString payment_method_label(const QString& stored) {
  if (stored.isEmpty()) return _(QStringLiteral("rpt_unspecified"));
  const QString key = get_key(stored).value_or(stored);
  if (key == QLatin1String("cash") || key == QLatin1String("card") ||
      key == QLatin1String("credit")) {
    return _(key);
  }
  return stored;
}

// In the grouped statements "GROUP BY +column" groups exactly as "GROUP BY column"; the "+" only
// keeps SQLite from walking a whole (column, date) index for the grouping, so a period is read
// through the day index.
GroupedRows sales_by_customer(db::Connection& conn, const ReportPeriod& period) {
  // Summed by who the customer is, labelled once summed.
  GroupedRows rows = grouped_sums(
      conn,
      with_where(QStringLiteral("SELECT customer_name, SUM(total_amount) as total "
                                "FROM sales_transactions st"),
                 period,
                 QStringLiteral("GROUP BY +customer_name ORDER BY total DESC, customer_name")),
      period, &customer_identity);
  for (GroupedRow& row : rows) row.label = customer_label(row.label);
  return rows;
}

GroupedRows sales_by_payment_method(db::Connection& conn, const ReportPeriod& period) {
  return grouped_sums(
      conn,
      with_where(QStringLiteral("SELECT payment_method, SUM(total_amount) as total "
                                "FROM sales_transactions st"),
                 period,
                 QStringLiteral("GROUP BY +payment_method ORDER BY total DESC, payment_method")),
      period, &payment_method_label);
}

GroupedRows sales_by_product(db::Connection& conn, const ReportPeriod& period) {
  const db::ReadSnapshot snapshot(conn);
  return lines_by_product(conn, period, SaleLines{.with_barcode = false});
}

GroupedRows sales_by_category(db::Connection& conn, const ReportPeriod& period) {
  const db::ReadSnapshot snapshot(conn);
  return lines_by_category(conn, period, SaleLines{});
}

GroupedRows purchases_by_supplier(db::Connection& conn, const ReportPeriod& period) {
  const QString unspecified = _(QStringLiteral("rpt_no_supplier"));
  return grouped_sums(
      conn,
      with_where(QStringLiteral("SELECT supplier_name, SUM(total_amount) as total "
                                "FROM purchase_receipts pr"),
                 period,
                 QStringLiteral("GROUP BY +supplier_name ORDER BY total DESC, supplier_name")),
      period, [&](const QString& name) { return name.isEmpty() ? unspecified : name; });
}

GroupedRows purchases_by_payment_status(db::Connection& conn, const ReportPeriod& period) {
  const auto row = conn.fetch_one(
      with_where(QStringLiteral("SELECT COALESCE(SUM(paid_amount), 0), "
                                "COALESCE(SUM(remaining_debt), 0) FROM purchase_receipts pr"),
                 period),
      period.params);
  const double paid = row ? row->real(0, 0.0) : 0.0;
  const double owed = row ? row->real(1, 0.0) : 0.0;
  return {{_(QStringLiteral("rpt_paid_status_label")), paid},
          {_(QStringLiteral("rpt_debt_status_label")), owed}};
}

GroupedRows purchases_by_product(db::Connection& conn, const ReportPeriod& period) {
  const db::ReadSnapshot snapshot(conn);
  return lines_by_product(conn, period, PurchaseLines{});
}

GroupedRows purchases_by_category(db::Connection& conn, const ReportPeriod& period) {
  const db::ReadSnapshot snapshot(conn);
  return lines_by_category(conn, period, PurchaseLines{});
}

std::optional<double> _parse_purchase_item_total(const QJsonObject& it) {
  const QJsonValue qty_value = it.contains(QStringLiteral("qty"))
                                   ? it.value(QStringLiteral("qty"))
                                   : it.value(QStringLiteral("quantity"));
  const auto qty = line_number(qty_value, true);
  const auto cost = line_number(it.value(QStringLiteral("cost")), true);
  if (!qty || !cost) return std::nullopt;
  const QJsonValue total = it.contains(QStringLiteral("total"))
                               ? it.value(QStringLiteral("total"))
                               : it.value(QStringLiteral("line_total"));
  if (total.isNull() || total.isUndefined()) return *qty * *cost;
  return line_number(total, false);
}

}  // namespace pos::reports
