#pragma once
// The profit of one sold (or returned) line: its total less its quantity times the current cost
// of its product. The product is found by the line's barcode, else by its exact name, else by the
// name without a trailing "(...)"; an unknown product costs 0. A carton line costs its pieces per
// carton times the piece cost. Products are read once per report; every line is matched in
// memory, each distinct (name, barcode) only once.

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/db.h"
#include "core/text.h"

namespace pos::reports {

// Small numbers for distinct (first, second) byte pairs, in the order they were added. Reports
// look up every sold line, so a probe reads one small slot of an open-addressing table and the
// pair's bytes sit in one buffer: no node to chase and no key to build per look-up.
class BytePairIndex {
 public:
  // Sized for `expected` pairs without growing.
  explicit BytePairIndex(size_t expected = 0);
  // The pair's number, or -1 when it was never added.
  int find(std::string_view first, std::string_view second = {}) const;
  // The pair's number, numbering it when new (then `added` is set).
  int find_or_add(std::string_view first, std::string_view second, bool& added);
  int size() const { return static_cast<int>(keys_.size()); }
  // The pair numbered `number`.
  std::pair<std::string_view, std::string_view> key(int number) const {
    const Key& k = keys_[static_cast<size_t>(number)];
    const std::string_view bytes(bytes_);
    return {bytes.substr(k.offset, k.first_size),
            bytes.substr(k.offset + k.first_size, k.second_size)};
  }

 private:
  struct Slot {
    std::uint32_t tag = 0;  // high half of the hash
    int number = -1;
  };
  struct Key {
    std::uint64_t hash;
    size_t offset;
    std::uint32_t first_size;
    std::uint32_t second_size;
  };
  static std::uint64_t hash_of(std::string_view first, std::string_view second);
  // The slot holding the pair, or the empty slot where it would go.
  size_t slot_of(std::uint64_t hash, std::string_view first, std::string_view second) const;
  int insert(size_t slot, std::uint64_t hash, std::string_view first, std::string_view second);
  void grow();

  std::vector<Slot> slots_;
  std::vector<Key> keys_;  // by number
  std::string bytes_;
};

struct ProductEntry {
  double cost = 0;                    // NULL counts as 0
  std::optional<qint64> category_id;  // none for NULL, 0 or a non-number, or when not read
  std::string name;
  std::string unit;      // "name|pieces" for a product sold by a larger unit
  int name_number = -1;  // of `name`, among the catalogue's distinct names
  // Read when names are translated, and for products with cartons (a carton line's name may be
  // a translated name).
  std::string name_en;
  std::string name_fr;
  bool has_en = false;
  bool has_fr = false;
};

// What a line's look-up found: its product (none when unknown) and the cost of one unit of the
// line, in pieces times the piece cost.
struct LineMatch {
  const ProductEntry* product = nullptr;
  double unit_cost = 0;
};

class ProductCatalog {
 public:
  // Reads every product; among products sharing a name or a barcode the last one read decides.
  // Categories are read only when asked for.
  // A helper connection to the same database, when given, reads half of the table at once.
  explicit ProductCatalog(db::Connection& conn, bool with_categories = false,
                          db::Connection* helper = nullptr);
  ProductCatalog(const ProductCatalog&) = delete;
  ProductCatalog& operator=(const ProductCatalog&) = delete;

  // By the stored bytes of the line's name and barcode; each distinct pair is sought once.
  LineMatch match(std::string_view name, std::string_view barcode) const;
  // The same without remembering it, for a caller that keeps its own.
  LineMatch lookup(std::string_view name, std::string_view barcode) const;
  // The stored name (UTF-8) shown in the interface language, by the first product of that name.
  QString product_label(std::string_view stored_name) const;
  int size() const { return static_cast<int>(entries_.size()); }
  // Distinct product names, numbered from 0; a name's number, or -1 when no product has it.
  int name_count() const { return by_name_.size(); }
  int name_number(std::string_view stored_name) const { return by_name_.find(stored_name); }
  // The same for a line's name, given the product its look-up found.
  int name_number(std::string_view stored_name, const ProductEntry* found) const {
    return found && found->name == stored_name ? found->name_number : name_number(stored_name);
  }
  // Whether labels are names translated to the interface language rather than as stored.
  bool translates() const { return translate_; }

 private:
  const ProductEntry* entry(const BytePairIndex& index, const std::vector<int>& entries,
                            std::string_view key) const;

  std::vector<ProductEntry> entries_;
  // Entry numbers by the index's numbers.
  BytePairIndex by_barcode_;
  std::vector<int> barcode_entries_;
  BytePairIndex by_name_;
  std::vector<int> name_entries_;  // last of a name
  BytePairIndex first_of_;
  std::vector<int> first_entries_;  // first of a name
  bool translate_ = false;
  mutable BytePairIndex matched_;
  mutable std::vector<LineMatch> matches_;
};

// total - quantity x the line's unit cost.
double line_profit(const LineMatch& match, double quantity, double total);

// One record of a stored `items_detail`, as the profit figures read it.
struct SoldRecord {
  std::string_view name;  // trimmed
  double quantity = 0;
  double total = 0;
  std::string_view barcode;  // empty when the record has none
};

namespace detail {
// Inline: it runs for every sold line.
inline bool read_sold_record(const LineFields& fields, SoldRecord& out) {
  if (fields.size() < 4) return false;
  const auto qty = parse_number(fields[1]);
  if (!qty) return false;
  const auto total = parse_number(fields[3]);
  if (!total) return false;
  out.name = pos::detail::trim_line_blanks(fields[0]);
  out.quantity = *qty;
  out.total = *total;
  out.barcode = fields.size() >= 5 ? fields[4] : std::string_view();
  return true;
}
}  // namespace detail

// Every readable record of a stored line text: records cut at each unescaped "|" with the white
// space around it, fields at each unescaped "#" (a "\" before "\", "#" or "|" keeps it). Records
// without "#", with fewer than four fields, or whose quantity or total is not a number are
// skipped.
template <class Visit>
void each_sold_record(std::string_view items_detail, Visit&& visit) {
  SoldRecord r;
  each_line_record(
      items_detail,
      [&](const LineFields& fields) {
        if (detail::read_sold_record(fields, r)) visit(static_cast<const SoldRecord&>(r));
      },
      LineBars::any_trimmed);
}

}  // namespace pos::reports
