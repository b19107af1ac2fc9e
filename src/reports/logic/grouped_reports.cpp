#include "reports/logic/grouped_reports.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QRegularExpression>
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/display_translation.h"
#include "core/product_names.h"
#include "core/text.h"
#include "core/translator.h"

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
  const GroupedRows& rows() const { return rows_; }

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

// A hash of a short byte string, eight bytes at a time.
std::uint64_t hash_bytes(std::string_view s) {
  constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ULL;
  std::uint64_t h = s.size() * kMul;
  const auto mix = [&h](std::uint64_t word) {
    h = (h ^ word) * kMul;
    h ^= h >> 31;
  };
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, s.data() + i, 8);
    mix(word);
  }
  if (i < s.size()) {
    std::uint64_t word = 0;
    std::memcpy(&word, s.data() + i, s.size() - i);
    mix(word);
  }
  h *= 0xBF58476D1CE4E5B9ULL;
  return h ^ (h >> 32);
}

// Distinct byte strings numbered in order of first sight: one hash and one compare per look-up,
// the bytes kept once in one buffer, as the line readers meet tens of thousands of lines.
class ByteKeys {
 public:
  ByteKeys() : slots_(kInitialSlots) {}

  // The number of `key`; a new key takes the next one.
  size_t index_of(std::string_view key) {
    const std::uint64_t hash = hash_bytes(key);
    const uint32_t tag = static_cast<uint32_t>(hash >> 32);
    size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.index == 0) break;
      const Key& k = keys_[slot.index - 1];
      if (slot.tag == tag && k.size == key.size() &&
          std::memcmp(bytes_.data() + k.offset, key.data(), key.size()) == 0) {
        return slot.index - 1;
      }
    }
    keys_.push_back({bytes_.size(), key.size()});
    bytes_.append(key);
    if (keys_.size() * 2 > slots_.size()) {
      grow();
      mask = slots_.size() - 1;
    }
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      if (slots_[i].index == 0) {
        slots_[i] = {tag, static_cast<uint32_t>(keys_.size())};
        break;
      }
    }
    return keys_.size() - 1;
  }
  size_t size() const { return keys_.size(); }
  std::string_view key(size_t index) const {
    return std::string_view(bytes_).substr(keys_[index].offset, keys_[index].size);
  }

 private:
  static constexpr size_t kInitialSlots = 1024;
  struct Slot {
    uint32_t tag = 0;
    uint32_t index = 0;  // key number + 1; 0 for a free slot
  };
  struct Key {
    size_t offset;
    size_t size;
  };
  void grow() {
    std::vector<Slot> table(slots_.size() * 2);
    const size_t mask = table.size() - 1;
    for (uint32_t n = 0; n < keys_.size(); ++n) {
      const std::uint64_t hash = hash_bytes(key(n));
      size_t i = hash & mask;
      while (table[i].index != 0) i = (i + 1) & mask;
      table[i] = {static_cast<uint32_t>(hash >> 32), n + 1};
    }
    slots_ = std::move(table);
  }

  std::vector<Slot> slots_;
  std::vector<Key> keys_;
  std::string bytes_;
};

// Line readers call visit(name, barcode, value) per line; templates, as they run per line.

// Every sale line of the period's sales, in the stored order.
template <class Visit>
void each_sale_line(db::Connection& conn, const ReportPeriod& period, bool with_barcode,
                    Visit&& visit) {
  const QString sql =
      QStringLiteral("SELECT items_detail FROM sales_transactions st ") + period.where_clause();
  // Records at each " | ", else at each "|"; a record with fewer than 4 fields or whose line
  // total is not a number is skipped. visit(name, barcode, total) gets the others, the barcode
  // empty unless `with_barcode`.
  const auto read = [&](const LineFields& fields) {
    if (fields.size() < 4) return;
    const auto amount = parse_number(fields[3]);
    if (!amount) return;
    visit(fields[0], with_barcode && fields.size() >= 5 ? fields[4] : std::string_view(), *amount);
  };
  conn.each_row(sql, period.params, [&](const db::RowCursor& cur) {
    if (!cur.is_null(0)) each_line_record(cur.utf8(0), read, LineBars::spaced_else_bare);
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
  sums.reserve(by_stored_name.size());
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
  bool with_barcode = true;
  template <class Visit>
  void operator()(db::Connection& conn, const ReportPeriod& period, Visit&& visit) const {
    each_sale_line(conn, period, with_barcode, visit);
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
  // Summed under the stored bytes of the name; text is made once per name.
  ByteKeys names;
  std::vector<double> sums;
  each(conn, period, [&](std::string_view name, std::string_view, double value) {
    const size_t i = names.index_of(name);
    if (i == sums.size()) sums.push_back(0.0);
    sums[i] += value;
  });
  GroupedRows by_name;
  by_name.reserve(names.size());
  for (size_t i = 0; i < names.size(); ++i) by_name.push_back({text_of(names.key(i)), sums[i]});
  return localized_products(conn, by_name);
}

template <class Each>
GroupedRows lines_by_category(db::Connection& conn, const ReportPeriod& period, Each each) {
  const CategoryMatcher matcher(conn);
  // Each distinct (name, barcode) is matched once; its lines add to its label's place.
  ByteKeys keys;
  std::vector<size_t> place_of_key;
  std::string key;
  LabelSums sums;
  each(conn, period, [&](std::string_view name, std::string_view barcode, double value) {
    key.assign(name);
    key += '\0';
    key += barcode;
    const size_t k = keys.index_of(key);
    if (k == place_of_key.size()) {
      place_of_key.push_back(sums.add(matcher.label(text_of(name), text_of(barcode)), value));
    } else {
      sums.add_at(place_of_key[k], value);
    }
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
  return lines_by_product(conn, period, SaleLines{.with_barcode = false});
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
