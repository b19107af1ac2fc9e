#include "reports/logic/line_profit.h"

#include <QRegularExpression>
#include <QStringList>
#include <cstring>
#include <future>

#include "core/product_names.h"
#include "core/translator.h"
#include "sales/logic/cart.h"

namespace pos::reports {

namespace {

std::optional<qint64> category_of(const db::RowCursor& row, int i) {
  if (row.is_null(i)) return std::nullopt;
  // A category stored as text counts when it reads as a whole number.
  const auto id = parse_number(row.utf8(i));
  if (!id || *id == 0 || *id != static_cast<double>(static_cast<qint64>(*id))) return std::nullopt;
  return static_cast<qint64>(*id);
}

QString text_of(std::string_view bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

BytePairIndex::BytePairIndex(size_t expected) {
  // At most half full, so a miss ends soon.
  size_t capacity = 64;
  while (capacity < expected * 2) capacity *= 2;
  slots_.resize(capacity);
  keys_.reserve(expected);
}

namespace {

// Up to eight bytes as one word, without a call to memcpy of a variable size.
std::uint64_t short_word(const char* p, size_t n) {
  if (n >= 4) {
    std::uint32_t lo, hi;
    std::memcpy(&lo, p, 4);
    std::memcpy(&hi, p + n - 4, 4);
    return lo | static_cast<std::uint64_t>(hi) << 32;
  }
  if (n == 0) return 0;
  const auto b = [p](size_t i) {
    return static_cast<std::uint64_t>(static_cast<unsigned char>(p[i]));
  };
  return b(0) | b(n / 2) << 8 | b(n - 1) << 16;
}

// Whether n bytes are equal, a word at a time: keys are short, and two calls to memcmp per
// sold line cost more than the compare itself.
bool same_bytes(const char* a, const char* b, size_t n) {
  if (n <= 8) return short_word(a, n) == short_word(b, n);
  std::uint64_t x, y;
  for (size_t i = 0; i + 8 < n; i += 8) {
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    if (x != y) return false;
  }
  std::memcpy(&x, a + n - 8, 8);
  std::memcpy(&y, b + n - 8, 8);
  return x == y;
}

std::uint64_t mix_bytes(std::uint64_t h, std::string_view s) {
  constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ULL;
  const char* p = s.data();
  const size_t n = s.size();
  std::uint64_t w;
  if (n > 8) {
    size_t i = 0;
    for (; i + 8 < n; i += 8) {
      std::memcpy(&w, p + i, 8);
      h = (h ^ w) * kMul;
      h ^= h >> 29;
    }
    // The last eight bytes, overlapping the words before when the size is no multiple of 8.
    std::memcpy(&w, p + n - 8, 8);
  } else {
    w = short_word(p, n);
  }
  h = (h ^ w ^ (static_cast<std::uint64_t>(n) << 56)) * kMul;
  return h ^ (h >> 32);
}

}  // namespace

std::uint64_t BytePairIndex::hash_of(std::string_view first, std::string_view second) {
  return mix_bytes(mix_bytes(0x243F6A8885A308D3ULL, first), second);
}

size_t BytePairIndex::slot_of(std::uint64_t hash, std::string_view first,
                              std::string_view second) const {
  const auto tag = static_cast<std::uint32_t>(hash >> 32);
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot s = slots_[i];
    if (s.number < 0) return i;
    if (s.tag != tag) continue;
    const Key& k = keys_[static_cast<size_t>(s.number)];
    if (k.hash == hash && k.first_size == first.size() && k.second_size == second.size() &&
        same_bytes(bytes_.data() + k.offset, first.data(), first.size()) &&
        same_bytes(bytes_.data() + k.offset + first.size(), second.data(), second.size()))
      return i;
  }
}

int BytePairIndex::insert(size_t slot, std::uint64_t hash, std::string_view first,
                          std::string_view second) {
  const int number = size();
  slots_[slot] = {static_cast<std::uint32_t>(hash >> 32), number};
  keys_.push_back({hash, bytes_.size(), static_cast<std::uint32_t>(first.size()),
                   static_cast<std::uint32_t>(second.size())});
  bytes_.append(first);
  bytes_.append(second);
  if (keys_.size() * 2 > slots_.size()) grow();
  return number;
}

int BytePairIndex::find(std::string_view first, std::string_view second) const {
  return slots_[slot_of(hash_of(first, second), first, second)].number;
}

int BytePairIndex::find_or_add(std::string_view first, std::string_view second, bool& added) {
  const std::uint64_t hash = hash_of(first, second);
  const size_t slot = slot_of(hash, first, second);
  added = slots_[slot].number < 0;
  return added ? insert(slot, hash, first, second) : slots_[slot].number;
}

void BytePairIndex::grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  const size_t mask = slots_.size() - 1;
  for (const Slot& s : old) {
    if (s.number < 0) continue;
    size_t i = keys_[static_cast<size_t>(s.number)].hash & mask;
    while (slots_[i].number >= 0) i = (i + 1) & mask;
    slots_[i] = s;
  }
}

ProductCatalog::ProductCatalog(db::Connection& conn, bool with_categories, db::Connection* helper) {
  const QString lang = translator().current_language();
  translate_ = lang == QLatin1String("en") || lang == QLatin1String("fr");
  // Untranslated names need only the translations of products with cartons; every column left
  // out is one value less per product to step over.
  const QString sql =
      QStringLiteral("SELECT name, cost, barcode, unit, ") +
      (translate_ ? QStringLiteral("name_en, name_fr, ")
                  : QStringLiteral("CASE WHEN instr(unit, '|') THEN name_en END, "
                                   "CASE WHEN instr(unit, '|') THEN name_fr END, ")) +
      (with_categories ? QStringLiteral("category_id") : QStringLiteral("NULL")) +
      QStringLiteral(" FROM products");
  const auto read_entry = [with_categories](const db::RowCursor& p, ProductEntry& e) {
    e.cost = p.real(1, 0.0);
    if (with_categories) e.category_id = category_of(p, 6);
    e.name.assign(p.utf8(0));
    e.unit.assign(p.utf8(3));
    e.has_en = !p.is_null(4);
    e.has_fr = !p.is_null(5);
    if (e.has_en) e.name_en.assign(p.utf8(4));
    if (e.has_fr) e.name_fr.assign(p.utf8(5));
  };
  // The later half of the table, by rowid, read beside the first on the helper's connection and
  // indexed after it, so the products come in the table's order as from one read. It starts
  // first, as a thread takes a while to start.
  struct Later {
    std::vector<ProductEntry> entries;
    std::vector<std::string> barcodes;
  };
  std::future<Later> later;
  QString first_sql = sql;
  db::Params first_params;
  const qint64 last_rowid =
      helper ? conn.scalar(QStringLiteral("SELECT max(rowid) FROM products")).toLongLong() : 0;
  if (last_rowid > 1) {
    // The bound travels as a parameter, so both halves keep one prepared statement each.
    const qint64 middle = last_rowid / 2;
    first_sql += QStringLiteral(" WHERE rowid <= ?");
    first_params = {middle};
    later = std::async(std::launch::async, [&, middle] {
      Later out;
      helper->each_row(sql + QStringLiteral(" WHERE rowid > ?"), {middle},
                       [&](const db::RowCursor& p) {
                         read_entry(p, out.entries.emplace_back());
                         out.barcodes.emplace_back(p.utf8(2));
                       });
      return out;
    });
  }
  const auto count = static_cast<size_t>(
      conn.scalar(QStringLiteral("SELECT COUNT(*) FROM products")).toLongLong());
  entries_.reserve(count);
  by_barcode_ = BytePairIndex(count);
  by_name_ = BytePairIndex(count);
  if (translate_) first_of_ = BytePairIndex(count);
  barcode_entries_.reserve(count);
  name_entries_.reserve(count);
  const auto keep = [](BytePairIndex& index, std::vector<int>& entries, std::string_view key,
                       int entry, bool last_decides) {
    bool added = false;
    const int known = index.find_or_add(key, {}, added);
    if (added) {
      entries.push_back(entry);
    } else if (last_decides) {
      entries[static_cast<size_t>(known)] = entry;
    }
    return known;
  };
  const auto index_entry = [&](std::string_view barcode) {
    const int entry = static_cast<int>(entries_.size()) - 1;
    if (!barcode.empty()) keep(by_barcode_, barcode_entries_, barcode, entry, true);
    entries_.back().name_number = keep(by_name_, name_entries_, entries_.back().name, entry, true);
    if (translate_) keep(first_of_, first_entries_, entries_.back().name, entry, false);
  };
  conn.each_row(first_sql, first_params, [&](const db::RowCursor& p) {
    read_entry(p, entries_.emplace_back());
    index_entry(p.utf8(2));
  });
  if (later.valid()) {
    Later rest = later.get();
    for (size_t i = 0; i < rest.entries.size(); ++i) {
      entries_.push_back(std::move(rest.entries[i]));
      index_entry(rest.barcodes[i]);
    }
  }
}

const ProductEntry* ProductCatalog::entry(const BytePairIndex& index,
                                          const std::vector<int>& entries,
                                          std::string_view key) const {
  const int known = index.find(key);
  return known < 0 ? nullptr : &entries_[static_cast<size_t>(entries[static_cast<size_t>(known)])];
}

LineMatch ProductCatalog::lookup(std::string_view name, std::string_view barcode) const {
  const ProductEntry* found =
      barcode.empty() ? nullptr : entry(by_barcode_, barcode_entries_, barcode);
  if (!found) found = entry(by_name_, name_entries_, name);
  if (!found) {
    static const QRegularExpression suffix(QStringLiteral("\\s*\\([^)]*\\)\\s*$"));
    const QString line_name = text_of(name);
    const QString stripped = QString(line_name).remove(suffix).trimmed();
    if (stripped != line_name) {
      found = entry(by_name_, name_entries_, stripped.toStdString());
    }
  }
  LineMatch m;
  if (!found) return m;
  const ProductEntry& e = *found;
  m.product = &e;
  m.unit_cost = e.cost;
  // Carton lines cost what they move in stock: quantity x pieces per carton pieces. Only a
  // product whose unit text names its pieces ("name|pieces") has cartons.
  if (e.unit.find('|') != std::string::npos && name != e.name && name != e.name_en &&
      name != e.name_fr) {
    const QStringList names = {text_of(e.name), text_of(e.name_en), text_of(e.name_fr)};
    m.unit_cost *= sales::stock_factor(text_of(name), names, text_of(e.unit));
  }
  return m;
}

LineMatch ProductCatalog::match(std::string_view name, std::string_view barcode) const {
  bool added = false;
  const int known = matched_.find_or_add(name, barcode, added);
  if (!added) return matches_[static_cast<size_t>(known)];
  return matches_.emplace_back(lookup(name, barcode));
}

QString ProductCatalog::product_label(std::string_view stored_bytes) const {
  const QString stored_name = text_of(stored_bytes);
  if (!translate_) return stored_name;
  const ProductEntry* found = entry(first_of_, first_entries_, stored_bytes);
  if (!found) return stored_name;
  const ProductEntry& e = *found;
  return get_localized_product_name(
      stored_name, e.has_en ? std::optional<QString>(text_of(e.name_en)) : std::nullopt,
      e.has_fr ? std::optional<QString>(text_of(e.name_fr)) : std::nullopt);
}

double line_profit(const LineMatch& match, double quantity, double total) {
  return total - quantity * match.unit_cost;
}

}  // namespace pos::reports
