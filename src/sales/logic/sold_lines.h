#pragma once
// The lines of a saved sale as its `items_detail` holds them ("name#qty#price#total#barcode"
// records): one reader for the reports, the customer history, returns, corrections and the
// details card, each of which then keeps the lines its own rule reads.

#include <QString>
#include <optional>
#include <string_view>
#include <vector>

#include "core/text.h"

namespace pos::sales {

// One record as stored, its numbers read where they are numbers. The views point into the
// text (or into a decoded copy of a record holding an escape) and last only while it is visited.
struct SoldLineView {
  std::string_view name;      // trimmed when the text is read loosely
  std::string_view qty_text;  // the second field as stored, empty when there is none
  std::optional<double> qty;  // none when the field is missing or no number
  std::optional<double> price;
  std::optional<double> total;
  std::string_view barcode;  // the fifth field, empty when there is none
  size_t fields = 0;         // how many fields the record holds
};

// The same with texts of its own.
struct SoldLine {
  QString name;
  QString qty_text;
  std::optional<double> qty;
  std::optional<double> price;
  std::optional<double> total;
  QString barcode;
  size_t fields = 0;
};

namespace detail {
inline std::optional<double> sold_number(const LineFields& fields, size_t i) {
  double value;
  if (i < fields.size() && read_number(fields[i], value)) return value;
  return std::nullopt;
}
}  // namespace detail

// The numbers of a record a visit reads: a long report that needs one or two leaves the others
// unparsed (they stay none).
enum SoldNumbers : unsigned {
  kSoldQty = 1,
  kSoldPrice = 2,
  kSoldTotal = 4,
  kSoldAllNumbers = kSoldQty | kSoldPrice | kSoldTotal,
};

// visit(const SoldLineView&) for each record of a stored line text, in order, none for an empty
// text. `bars` says where records are cut (core/text.h): LineBars::spaced as the sale is
// written, spaced_else_bare for older rows joined by a bare "|" too, any_trimmed for texts read
// loosely, which also trims each name. `numbers` says which numbers are read.
template <class Visit>
void each_sold_line(std::string_view items_detail, Visit&& visit,
                    LineBars bars = LineBars::spaced, unsigned numbers = kSoldAllNumbers) {
  SoldLineView line;
  each_line_record(
      items_detail,
      [&](const LineFields& fields) {
        line.fields = fields.size();
        line.name =
            bars == LineBars::any_trimmed ? pos::detail::trim_line_blanks(fields[0]) : fields[0];
        line.qty_text = fields.size() > 1 ? fields[1] : std::string_view();
        if (numbers & kSoldQty) line.qty = detail::sold_number(fields, 1);
        if (numbers & kSoldPrice) line.price = detail::sold_number(fields, 2);
        if (numbers & kSoldTotal) line.total = detail::sold_number(fields, 3);
        line.barcode = fields.size() > 4 ? fields[4] : std::string_view();
        visit(static_cast<const SoldLineView&>(line));
      },
      bars);
}

// Every record of a sale's stored text, for the pages that look at one sale.
std::vector<SoldLine> sold_lines(const QString& items_detail, LineBars bars = LineBars::spaced);

}  // namespace pos::sales
