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
#include "core/text.h"
#include "core/translator.h"
#include "reports/logic/sale_runs.h"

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

std::uint64_t load_word(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}

std::uint64_t load_half(const char* p) {
  std::uint32_t half;
  std::memcpy(&half, p, 4);
  return half;
}

// Both halves of the 128-bit product folded into one word.
std::uint64_t fold_product(std::uint64_t a, std::uint64_t b) {
  const unsigned __int128 r = static_cast<unsigned __int128>(a) * b;
  return static_cast<std::uint64_t>(r) ^ static_cast<std::uint64_t>(r >> 64);
}

constexpr std::uint64_t kHash0 = 0xa0761d6478bd642fULL;
constexpr std::uint64_t kHash1 = 0xe7037ed1a0b428dbULL;

// A key of up to 16 bytes as two words that, with its length, tell it from any other: its
// first and last eight bytes, or four, or three bytes of a shorter one; the words overlap on
// keys that are not a multiple of the word.
struct ShortKey {
  std::uint64_t head = 0;
  std::uint64_t tail = 0;
};

ShortKey short_key(std::string_view s) {
  const char* p = s.data();
  const size_t n = s.size();
  if (n >= 8) return {load_word(p), load_word(p + n - 8)};
  if (n >= 4) return {load_half(p) | load_half(p + n - 4) << 32, 0};
  if (n == 0) return {};
  const auto byte = [p](size_t i) { return std::uint64_t{static_cast<unsigned char>(p[i])}; };
  return {byte(0) | byte(n / 2) << 8 | byte(n - 1) << 16, 0};
}

std::uint64_t short_hash(const ShortKey& k, size_t n) {
  return fold_product(k.head ^ kHash0 ^ n, k.tail ^ kHash1);
}

// A hash of a key longer than 16 bytes, 16 bytes at a time.
std::uint64_t long_hash(std::string_view s) {
  const char* p = s.data();
  const size_t n = s.size();
  std::uint64_t seed = kHash0 ^ n;
  for (size_t i = 0; i + 16 < n; i += 16) {
    seed = fold_product(load_word(p + i) ^ kHash1, load_word(p + i + 8) ^ seed);
  }
  return fold_product(kHash1 ^ n,
                      fold_product(load_word(p + n - 16) ^ kHash1, load_word(p + n - 8) ^ seed));
}

// Distinct byte strings numbered in order of first sight, each with a value, the bytes kept once
// in one buffer, as the line readers meet tens of thousands of lines: a look-up reads a small
// slot and one record holding the key's hash, its short form and its value, so a line costs
// two memory reads, not one per part.
template <class Value>
class ByteMap {
 public:
  static constexpr size_t npos = static_cast<size_t>(-1);

  ByteMap() : slots_(kInitialSlots, 0) {}

  // The number of `key` and whether it is new; a new key takes the next number and a
  // default value.
  std::pair<size_t, bool> insert(std::string_view key) {
    const Sought sought(key);
    size_t i = sought.hash & (slots_.size() - 1);
    if (const size_t found = probe(sought, i); found != npos) return {found, false};
    return {add(sought, i), true};
  }
  // The number of `key`, npos when it was never met.
  size_t find(std::string_view key) const {
    const Sought sought(key);
    size_t i = sought.hash & (slots_.size() - 1);
    return probe(sought, i);
  }
  size_t size() const { return keys_.size(); }
  std::string_view key(size_t index) const {
    return std::string_view(bytes_).substr(keys_[index].offset, keys_[index].size);
  }
  Value& value(size_t index) { return keys_[index].value; }
  const Value& value(size_t index) const { return keys_[index].value; }

 private:
  static constexpr size_t kInitialSlots = 1024;
  static constexpr size_t kShort = 16;
  struct Key {
    std::uint64_t hash;
    ShortKey words;  // for keys up to kShort bytes
    size_t offset;
    size_t size;
    Value value;
  };

  // A key with its short form and hash, made once per look-up.
  struct Sought {
    explicit Sought(std::string_view k)
        : key(k),
          is_short(k.size() <= kShort),
          words(is_short ? short_key(k) : ShortKey{}),
          hash(is_short ? short_hash(words, k.size()) : long_hash(k)) {}
    std::string_view key;
    bool is_short;
    ShortKey words;
    std::uint64_t hash;
  };

  size_t add(const Sought& sought, size_t i) {
    keys_.push_back({sought.hash, sought.words, bytes_.size(), sought.key.size(), {}});
    bytes_.append(sought.key);
    if (keys_.size() * 2 > slots_.size()) {
      grow();
    } else {
      slots_[i] = static_cast<std::uint32_t>(keys_.size());
    }
    return keys_.size() - 1;
  }

  // The key's number, or npos with `i` left at the free slot where it belongs.
  size_t probe(const Sought& s, size_t& i) const {
    const size_t mask = slots_.size() - 1;
    for (;; i = (i + 1) & mask) {
      const std::uint32_t slot = slots_[i];
      if (slot == 0) return npos;
      const Key& k = keys_[slot - 1];
      if (k.hash != s.hash || k.size != s.key.size()) continue;
      if (s.is_short ? k.words.head == s.words.head && k.words.tail == s.words.tail
                     : std::memcmp(bytes_.data() + k.offset, s.key.data(), s.key.size()) == 0) {
        return slot - 1;
      }
    }
  }
  void grow() {
    std::vector<std::uint32_t> table(slots_.size() * 2, 0);
    const size_t mask = table.size() - 1;
    for (size_t n = 0; n < keys_.size(); ++n) {
      size_t i = keys_[n].hash & mask;
      while (table[i] != 0) i = (i + 1) & mask;
      table[i] = static_cast<std::uint32_t>(n + 1);
    }
    slots_ = std::move(table);
  }

  std::vector<std::uint32_t> slots_;  // key number + 1; 0 for a free slot
  std::vector<Key> keys_;
  std::string bytes_;
};

// Line readers ask number_line(name, barcode) for the caller's number of a line, then call
// add(number, value) per line; templates, as they run per line.

// Threads reading a line report's sales at once, the calling one included.
constexpr int kReadThreads = 4;

// Every sale line of the period's sales, in the stored order.
template <class NumberLine, class Add>
void each_sale_line(db::Connection& conn, const ReportPeriod& period, bool with_barcode,
                    NumberLine&& number_line, Add&& add) {
  // Records at each " | ", else at each "|"; a record with fewer than 4 fields or whose line
  // total is not a number is skipped. The others are numbered by name and barcode, the barcode
  // empty unless `with_barcode`, and add their total.
  const auto cut = [with_barcode](std::string_view items, auto& add_line) {
    each_line_record(
        items,
        [&](const LineFields& fields) {
          double amount;
          if (fields.size() < 4 || !read_number(fields[3], amount)) return;
          add_line(fields[0], with_barcode && fields.size() >= 5 ? fields[4] : std::string_view(),
                   0.0, amount);
        },
        LineBars::spaced_else_bare);
  };
  each_cut_sale(conn, period, false, kReadThreads, cut, [](std::string_view) {}, number_line,
                [&](int number, double, double amount) { add(number, amount); });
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

QString text_of(std::string_view bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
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

// The UTF-16 text of well-formed UTF-8 of up to three bytes a character; false for anything else
// (malformed bytes, four-byte characters, noncharacters, a leading byte-order mark), which
// QString::fromUtf8 then reads by its own rules. Two different texts it reads never read alike.
bool read_plain_utf8(std::string_view s, QString& out) {
  if (s.starts_with("\xEF\xBB\xBF")) return false;
  QString text(static_cast<qsizetype>(s.size()), Qt::Uninitialized);
  char16_t* d = reinterpret_cast<char16_t*>(text.data());
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  size_t i = 0;
  qsizetype o = 0;
  while (i < n) {
    const unsigned c = p[i];
    if (c < 0x80) {
      d[o++] = static_cast<char16_t>(c);
      ++i;
    } else if (c >= 0xC2 && c <= 0xDF) {
      if (i + 1 >= n || (p[i + 1] & 0xC0) != 0x80) return false;
      d[o++] = static_cast<char16_t>(((c & 0x1F) << 6) | (p[i + 1] & 0x3F));
      i += 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      if (i + 2 >= n || (p[i + 1] & 0xC0) != 0x80 || (p[i + 2] & 0xC0) != 0x80) return false;
      const unsigned cp = ((c & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F);
      if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF) || (cp >= 0xFDD0 && cp <= 0xFDEF) ||
          cp >= 0xFFFE) {
        return false;
      }
      d[o++] = static_cast<char16_t>(cp);
      i += 3;
    } else {
      return false;
    }
  }
  text.truncate(o);
  out = std::move(text);
  return true;
}

// The shown name of each distinct stored name, by the first product of that name in the table:
// its translation in the interface language when one was entered, else the name as stored. One
// read of the products' names serves every name of the report; only the names it met are kept.
struct ShownNames {
  std::vector<QString> labels;
  // False when no two labels can be the same text, so there is nothing to merge.
  bool may_repeat = false;
};

// `column` is the translation column of the interface language, null when names show as stored.
ShownNames shown_names(db::Connection& conn, const ByteMap<double>& names, const char* column) {
  ShownNames shown{std::vector<QString>(names.size()), column != nullptr};
  std::vector<QString>& labels = shown.labels;
  if (column != nullptr && names.size() > 0) {
    std::vector<bool> decided(names.size(), false);
    try {
      conn.each_row(
          QStringLiteral("SELECT name, %1 FROM products ORDER BY rowid").arg(QLatin1String(column)),
          {}, [&](const db::RowCursor& cur) {
            if (cur.is_null(0)) return;
            const size_t k = names.find(cur.utf8(0));
            if (k == ByteMap<double>::npos || decided[k]) return;
            decided[k] = true;
            const std::string_view translated = cur.utf8(1);
            if (!translated.empty()) labels[k] = text_of(translated);
          });
    } catch (const db::DbError&) {
      // A failed read only leaves the names it did not reach as stored.
    }
  }
  for (size_t k = 0; k < labels.size(); ++k) {
    if (!labels[k].isNull()) continue;
    if (!read_plain_utf8(names.key(k), labels[k])) {
      // Bytes that are not UTF-8 may read like another name's.
      labels[k] = text_of(names.key(k));
      shown.may_repeat = true;
    }
  }
  return shown;
}

// Rows of (label, amount) largest first, equal amounts in first-seen order.
GroupedRows rows_by_amount(std::vector<QString>&& labels, const std::vector<double>& amounts) {
  std::vector<std::pair<double, std::uint32_t>> order;
  order.reserve(amounts.size());
  for (size_t i = 0; i < amounts.size(); ++i) {
    order.emplace_back(amounts[i], static_cast<std::uint32_t>(i));
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  GroupedRows rows;
  rows.reserve(order.size());
  for (const auto& [amount, i] : order) rows.push_back({std::move(labels[i]), amount});
  return rows;
}

template <class Each>
GroupedRows lines_by_product(db::Connection& conn, const ReportPeriod& period, Each each) {
  // Summed under the stored bytes of the name; text is made once per name.
  ByteMap<double> names;
  each(
      conn, period,
      [&](std::string_view name, std::string_view) {
        return static_cast<int>(names.insert(name).first);
      },
      [&](int k, double value) { names.value(static_cast<size_t>(k)) += value; });
  std::vector<double> sums(names.size());
  for (size_t k = 0; k < sums.size(); ++k) sums[k] = names.value(k);
  const QString lang = translator().current_language();
  // Fixed column names only.
  const char* column = lang == QLatin1String("en")   ? "name_en"
                       : lang == QLatin1String("fr") ? "name_fr"
                                                     : nullptr;
  ShownNames shown = shown_names(conn, names, column);
  std::vector<QString>& labels = shown.labels;
  if (!shown.may_repeat) return rows_by_amount(std::move(labels), sums);
  // Names that show alike become one row, at the first one's place.
  LabelSums merged;
  merged.reserve(labels.size());
  for (size_t k = 0; k < labels.size(); ++k) merged.add(labels[k], sums[k]);
  GroupedRows rows = merged.take();
  sort_by_amount(rows);
  return rows;
}

template <class Each>
GroupedRows lines_by_category(db::Connection& conn, const ReportPeriod& period, Each each) {
  const CategoryMatcher matcher(conn);
  // Each distinct (name, barcode) is matched once; its lines add to its label's place.
  ByteMap<size_t> place_of_key;
  std::string key;
  LabelSums sums;
  each(
      conn, period,
      [&](std::string_view name, std::string_view barcode) {
        key.assign(name);
        key += '\0';
        key += barcode;
        const auto [k, fresh] = place_of_key.insert(key);
        if (fresh) {
          place_of_key.value(k) = sums.add(matcher.label(text_of(name), text_of(barcode)), 0.0);
        }
        return static_cast<int>(place_of_key.value(k));
      },
      [&](int place, double value) { sums.add_at(static_cast<size_t>(place), value); });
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
