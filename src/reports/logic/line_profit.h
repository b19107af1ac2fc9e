#pragma once
// The profit of one sold (or returned) line: its total less its quantity times the current cost
// of its product. The product is found by the line's barcode, else by its exact name, else by the
// name without a trailing "(...)"; an unknown product costs 0. A carton line costs its pieces per
// carton times the piece cost. Products are read once per report; every line is matched in
// memory, each distinct (name, barcode) only once.

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/db.h"
#include "sales/logic/sold_lines.h"

namespace pos::reports {

// Looked up by a line's own bytes: a key is copied only the first time it is met.
struct BytesHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class Value>
using ByBytes = std::unordered_map<std::string, Value, BytesHash, std::equal_to<>>;

// One key for a (name, barcode) pair, into `out`: no two pairs share one, whatever bytes they
// hold.
void pair_key(std::string& out, std::string_view name, std::string_view barcode);

struct ProductEntry {
  double cost = 0;                    // NULL counts as 0
  std::optional<qint64> category_id;  // none for NULL, 0 or a non-number, or when not read
  std::string name;
  std::string unit;  // "name|pieces" for a product sold by a larger unit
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
  explicit ProductCatalog(db::Connection& conn, bool with_categories = false);
  ProductCatalog(const ProductCatalog&) = delete;
  ProductCatalog& operator=(const ProductCatalog&) = delete;

  // By the stored bytes of the line's name and barcode; each distinct pair is sought once.
  LineMatch match(std::string_view name, std::string_view barcode) const;
  // The same without remembering it, for a caller that keeps its own.
  LineMatch lookup(std::string_view name, std::string_view barcode) const;
  // The stored name (UTF-8) shown in the interface language, by the first product of that name.
  QString product_label(std::string_view stored_name) const;
  size_t size() const { return entries_.size(); }

 private:
  const ProductEntry* entry(const ByBytes<int>& index, std::string_view key) const;

  std::vector<ProductEntry> entries_;
  ByBytes<int> by_barcode_;  // the last of a barcode
  ByBytes<int> by_name_;     // the last of a name
  ByBytes<int> first_of_;    // the first of a name, when names are translated
  bool translate_ = false;
  mutable std::string key_;
  mutable ByBytes<LineMatch> matched_;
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

// Every readable record of a stored line text: records cut at each unescaped "|" with the white
// space around it, fields at each unescaped "#" (a "\" before "\", "#" or "|" keeps it). Records
// without "#", with fewer than four fields, or whose quantity or total is not a number are
// skipped.
template <class Visit>
void each_sold_record(std::string_view items_detail, Visit&& visit) {
  SoldRecord r;
  sales::each_sold_line(
      items_detail,
      [&](const sales::SoldLineView& line) {
        if (line.fields < 4 || !line.qty || !line.total) return;
        r.name = line.name;
        r.quantity = *line.qty;
        r.total = *line.total;
        r.barcode = line.barcode;
        visit(static_cast<const SoldRecord&>(r));
      },
      LineBars::any_trimmed);
}

}  // namespace pos::reports
