#pragma once
// The profit of one sold (or returned) line: its total less its quantity times the current cost
// of its product, the one catalog::ProductCatalog finds for the line; an unknown product costs 0. A
// carton line costs its pieces per carton times the piece cost. Products are read once per report;
// every line is matched in memory, each distinct (name, barcode) only once.

#include <QHash>
#include <QString>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "catalog/logic/product_catalog.h"
#include "core/db.h"
#include "core/text.h"
#include "sales/logic/sold_lines.h"

namespace pos::reports {

using catalog::ByBytes;
using catalog::BytesHash;
using catalog::ProductEntry;

// Values by a line's (name, barcode), sought by views of its bytes: nothing is copied for a pair
// already met, and short texts stay inside the map's own entry.
using LinePair = std::pair<std::string_view, std::string_view>;
struct LinePairHash {
  using is_transparent = void;
  // By the barcode and the name's length where there is a barcode: lines of one barcode under
  // several names are few, and one hash of the shorter text is enough.
  size_t operator()(LinePair p) const {
    if (p.second.empty()) return std::hash<std::string_view>{}(p.first);
    return std::hash<std::string_view>{}(p.second) ^ (p.first.size() * 0x9e3779b97f4a7c15ULL);
  }
  size_t operator()(const std::pair<std::string, std::string>& p) const {
    return (*this)(LinePair(p.first, p.second));
  }
};
struct LinePairEqual {
  using is_transparent = void;
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    // The barcode first: it is short and tells most lines apart.
    return std::string_view(a.second) == std::string_view(b.second) &&
           std::string_view(a.first) == std::string_view(b.first);
  }
};
template <class Value>
using ByLinePair =
    std::unordered_map<std::pair<std::string, std::string>, Value, LinePairHash, LinePairEqual>;

// Room for about `pairs` distinct pairs at half load, where a look-up mostly meets one entry.
template <class Value>
void reserve_line_pairs(ByLinePair<Value>& map, size_t pairs) {
  map.reserve(2 * pairs);
}

// The value of `line`, made by make() the first time the pair is met.
template <class Value, class Make>
Value& at_line_pair(ByLinePair<Value>& map, LinePair line, Make&& make) {
  auto it = map.find(line);
  if (it == map.end()) {
    it = map.emplace(std::pair<std::string, std::string>(line.first, line.second), make()).first;
  }
  return it->second;
}

// What a line's look-up found: its product (none when unknown) and the cost of one unit of the
// line, in pieces times the piece cost.
struct LineMatch {
  const ProductEntry* product = nullptr;
  double unit_cost = 0;
};

// The products (catalog::ProductCatalog) with the cost of each line matched.
class LineCosts {
 public:
  explicit LineCosts(db::Connection& conn, bool with_categories = false);

  // By the stored bytes of the line's name and barcode; each distinct pair is sought once.
  LineMatch match(std::string_view name, std::string_view barcode) const;
  // The same without remembering it, for a caller that keeps its own.
  LineMatch lookup(std::string_view name, std::string_view barcode) const;
  QString product_label(std::string_view stored_name) const {
    return products_.product_label(stored_name);
  }
  size_t size() const { return products_.size(); }

 private:
  catalog::ProductCatalog products_;
  // Made on the first match: a caller that keeps its own never fills it.
  mutable ByLinePair<LineMatch> matched_;
};

// The label of a line's category, by the product the catalogue found for it: the category's
// stored name when the product has a category that exists, else "No Category" in the interface
// language. Categories are read once.
class CategoryLabels {
 public:
  explicit CategoryLabels(db::Connection& conn);
  const QString& label(const ProductEntry* product) const;

 private:
  QHash<qint64, QString> names_;
  QString no_category_;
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
  // No profit figure uses the price.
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
      LineBars::any_trimmed, sales::kSoldQty | sales::kSoldTotal);
}

}  // namespace pos::reports
