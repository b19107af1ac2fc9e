#pragma once
// The profit of one sold (or returned) line: its total less its quantity times the current cost
// of its product. The product is found by the line's barcode, else by its exact name, else by the
// name without a trailing "(...)"; an unknown product costs 0. A carton line costs its pieces per
// carton times the piece cost. Products are read once per report; every line is matched in
// memory, each distinct (name, barcode) only once.

#include <QString>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/db.h"
#include "core/text.h"

namespace pos::reports {

struct ProductEntry {
  double cost = 0;                    // NULL counts as 0
  std::optional<qint64> category_id;  // none for NULL, 0 or a non-number
  std::string name;
  std::string barcode;
  std::string unit;  // "name|pieces" for a product sold by a larger unit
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
  explicit ProductCatalog(db::Connection& conn);
  ProductCatalog(const ProductCatalog&) = delete;
  ProductCatalog& operator=(const ProductCatalog&) = delete;

  // By the stored bytes of the line's name and barcode; each distinct pair is sought once.
  LineMatch match(std::string_view name, std::string_view barcode) const;
  // The same without remembering it, for a caller that keeps its own.
  LineMatch lookup(std::string_view name, std::string_view barcode) const;
  // The stored name shown in the interface language, by the first product of that name.
  QString product_label(const QString& stored_name) const;

 private:
  // A deque: the maps' keys view the entries' own strings, which never move.
  std::deque<ProductEntry> entries_;
  std::unordered_map<std::string_view, const ProductEntry*> by_barcode_;
  std::unordered_map<std::string_view, const ProductEntry*> by_name_;   // last of a name
  std::unordered_map<std::string_view, const ProductEntry*> first_of_;  // first of a name
  bool translate_ = false;
  mutable std::unordered_map<std::string, LineMatch> matched_;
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
std::string_view trim_blanks(std::string_view s);
bool read_sold_record(const LineFields& fields, SoldRecord& out);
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
