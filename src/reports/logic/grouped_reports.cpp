#include "reports/logic/grouped_reports.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/display_translation.h"
#include "core/product_names.h"
#include "core/text.h"
#include "core/translator.h"

namespace pos::reports {

namespace {

// Sums under labels in order of first appearance.
class LabelSums {
 public:
  void add(const QString& label, double amount) {
    auto it = index_.constFind(label);
    if (it == index_.constEnd()) {
      index_.insert(label, static_cast<int>(rows_.size()));
      rows_.push_back({label, amount});
    } else {
      rows_[*it].amount += amount;
    }
  }
  GroupedRows take() { return std::move(rows_); }
  const GroupedRows& rows() const { return rows_; }

 private:
  QHash<QString, int> index_;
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

// The category id a product row holds; none for NULL, empty text or a non-number.
std::optional<qint64> category_of(const db::Row& row, int i) {
  if (row.is_null(i)) return std::nullopt;
  const QVariant& v = row[i];
  if (v.typeId() == QMetaType::QString) {
    const auto n = parse_int(v.toString());
    if (!n) return std::nullopt;
    return n;
  }
  return row.integer(i);
}

// Products and categories read once per run; every line is matched in memory.
class CategoryMatcher {
 public:
  explicit CategoryMatcher(db::Connection& conn) {
    for (const db::Row& p :
         conn.execute(QStringLiteral("SELECT name, category_id, barcode FROM products"))) {
      const auto cat = category_of(p, 1);
      const QString barcode = p.text(2);
      if (!barcode.isEmpty()) by_barcode_.insert(barcode, cat);
      // Among products sharing a name the last one read decides.
      by_name_.insert(p.text(0), cat);
    }
    for (const db::Row& c : conn.execute(QStringLiteral("SELECT id, name FROM categories"))) {
      if (!c.is_null(0)) names_.insert(c.integer(0), c.text(1));
    }
    no_category_ = _(QStringLiteral("rpt_no_category"));
  }

  // The line's product by barcode, else by name, else by the name without a trailing
  // "(...)"; a product without a category counts as no match.
  QString label(const QString& name, const QString& barcode) const {
    std::optional<qint64> cat;
    if (!barcode.isEmpty()) cat = by_barcode_.value(barcode);
    if (!cat) cat = by_name_.value(name);
    if (!cat) {
      static const QRegularExpression suffix(QStringLiteral("\\s*\\([^)]*\\)\\s*$"));
      const QString stripped = QString(name).remove(suffix).trimmed();
      if (stripped != name) cat = by_name_.value(stripped);
    }
    if (cat && *cat != 0) {
      auto it = names_.constFind(*cat);
      if (it != names_.constEnd()) return *it;
    }
    return no_category_;
  }

 private:
  QHash<QString, std::optional<qint64>> by_barcode_;
  QHash<QString, std::optional<qint64>> by_name_;
  QHash<qint64, QString> names_;
  QString no_category_;
};

// (line name, line barcode, line value)
// Line readers call visit(name, barcode, value) per line; templates, as they run per line.

// Sale lines as the sales reports cut them: records at " | " (else "|"), fields at "#"; a
// record without "#", with fewer than 4 fields or a line total that is not a number is skipped.
// Cut on the stored bytes: only the names reach text.
template <class Visit>
void each_sale_line(db::Connection& conn, const ReportPeriod& period, Visit&& visit) {
  const QString sql =
      QStringLiteral("SELECT items_detail FROM sales_transactions st ") + period.where_clause();
  conn.each_row(sql, period.params, [&](const db::RowCursor& cur) {
    if (cur.is_null(0)) return;
    const std::string_view text = cur.utf8(0);
    if (text.empty()) return;
    const std::string_view sep = text.find(" | ") != std::string_view::npos ? " | " : "|";
    size_t start = 0;
    while (start <= text.size()) {
      size_t end = text.find(sep, start);
      if (end == std::string_view::npos) end = text.size();
      const std::string_view record = text.substr(start, end - start);
      start = end + sep.size();
      // Fields 1, 4 and 5 only: the name, the line total and the barcode.
      std::array<size_t, 4> hash{};
      int found = 0;
      for (size_t at = record.find('#'); at != std::string_view::npos && found < 4;
           at = record.find('#', at + 1)) {
        hash[found++] = at;
      }
      if (found < 3) continue;
      const size_t total_end = found == 3 ? record.size() : hash[3];
      const auto amount = parse_number(record.substr(hash[2] + 1, total_end - hash[2] - 1));
      if (!amount) continue;
      std::string_view barcode;
      if (found == 4) {
        const size_t next = record.find('#', hash[3] + 1);
        barcode = record.substr(
            hash[3] + 1, (next == std::string_view::npos ? record.size() : next) - hash[3] - 1);
      }
      visit(record.substr(0, hash[0]), barcode, *amount);
    }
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

// Stored product names shown in the interface language; names that show alike become one row.
GroupedRows localized_products(db::Connection& conn, const GroupedRows& by_stored_name) {
  const QString lang = translator().current_language();
  const bool translated = lang == QLatin1String("en") || lang == QLatin1String("fr");
  LabelSums sums;
  for (const GroupedRow& row : by_stored_name) {
    QString label = row.label;
    if (translated) {
      try {
        const auto found = conn.fetch_one(
            QStringLiteral("SELECT name_en, name_fr FROM products WHERE name = ? LIMIT 1"),
            {row.label});
        if (found) {
          auto opt = [&](int i) {
            return found->is_null(i) ? std::optional<QString>() : found->text(i);
          };
          label = get_localized_product_name(row.label, opt(0), opt(1));
        }
      } catch (const db::DbError&) {
        // A failed look-up only leaves that name as stored.
      }
    }
    sums.add(label, row.amount);
  }
  GroupedRows rows = sums.take();
  sort_by_amount(rows);
  return rows;
}

QString text_of(std::string_view bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

struct SaleLines {
  template <class Visit>
  void operator()(db::Connection& conn, const ReportPeriod& period, Visit&& visit) const {
    each_sale_line(conn, period, visit);
  }
};
struct PurchaseLines {
  template <class Visit>
  void operator()(db::Connection& conn, const ReportPeriod& period, Visit&& visit) const {
    each_purchase_line(conn, period, visit);
  }
};

template <class Each>
GroupedRows lines_by_product(db::Connection& conn, const ReportPeriod& period, Each each) {
  // Summed under the stored bytes of the name; text is made once per name. The keys view the
  // names kept in `names`, whose strings never move.
  std::deque<std::string> names;
  std::unordered_map<std::string_view, size_t> index;
  std::vector<double> sums;
  each(conn, period, [&](std::string_view name, std::string_view, double value) {
    auto it = index.find(name);
    if (it == index.end()) {
      it = index.emplace(names.emplace_back(name), sums.size()).first;
      sums.push_back(0.0);
    }
    sums[it->second] += value;
  });
  GroupedRows by_name;
  for (size_t i = 0; i < names.size(); ++i) by_name.push_back({text_of(names[i]), sums[i]});
  return localized_products(conn, by_name);
}

template <class Each>
GroupedRows lines_by_category(db::Connection& conn, const ReportPeriod& period, Each each) {
  const CategoryMatcher matcher(conn);
  // Each distinct (name, barcode) is matched once.
  std::unordered_map<std::string, QString> labels;
  std::string key;
  LabelSums sums;
  each(conn, period, [&](std::string_view name, std::string_view barcode, double value) {
    key.assign(name);
    key += '\0';
    key += barcode;
    auto it = labels.find(key);
    if (it == labels.end())
      it = labels.emplace(key, matcher.label(text_of(name), text_of(barcode))).first;
    sums.add(it->second, value);
  });
  GroupedRows rows = sums.take();
  sort_by_amount(rows);
  return rows;
}

}  // namespace

GroupedRows merge_same_labels(const GroupedRows& rows) {
  LabelSums sums;
  for (const GroupedRow& r : rows) sums.add(r.label, r.amount);
  return sums.take();
}

void sort_by_amount(GroupedRows& rows) {
  std::stable_sort(rows.begin(), rows.end(),
                   [](const GroupedRow& a, const GroupedRow& b) { return a.amount > b.amount; });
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
  const QString cash_customer = _(QStringLiteral("cash_customer"));
  return grouped_sums(
      conn,
      with_where(QStringLiteral("SELECT customer_name, SUM(total_amount) as total "
                                "FROM sales_transactions st"),
                 period,
                 QStringLiteral("GROUP BY +customer_name ORDER BY total DESC, customer_name")),
      period, [&](const QString& name) {
        return name.isEmpty() ? cash_customer : translate_customer_name(name);
      });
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
  return lines_by_product(conn, period, SaleLines{});
}

GroupedRows sales_by_category(db::Connection& conn, const ReportPeriod& period) {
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
  return lines_by_product(conn, period, PurchaseLines{});
}

GroupedRows purchases_by_category(db::Connection& conn, const ReportPeriod& period) {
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
