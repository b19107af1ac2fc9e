#pragma once
// The profit of one sold (or returned) line: its total less its quantity times the current cost
// of its product, the one catalog::ProductCatalog finds for the line; an unknown product costs 0. A
// carton line costs its pieces per carton times the piece cost. Products are read once per report;
// every line is matched in memory, each distinct (name, barcode) only once.

#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/logic/product_catalog.h"
#include "core/db.h"
#include "sales/logic/sold_lines.h"

namespace pos::reports {

using catalog::ByBytes;
using catalog::BytesHash;
using catalog::ProductEntry;

// One key for a (name, barcode) pair, into `out`: no two pairs share one, whatever bytes they
// hold.
void pair_key(std::string& out, std::string_view name, std::string_view barcode);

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
