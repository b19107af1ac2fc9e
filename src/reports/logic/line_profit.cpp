/*
 * Prices sold lines: a line's name and barcode are looked up in the products read at construction,
 * and the cost found goes into line_profit. Both look-ups give the same answer, one of them
 * remembering it per pair. The product found also leads to the category name shown for the line.
 */
#include "reports/logic/line_profit.h"

#include <QStringList>
#include <cstdint>

#include "core/text.h"
#include "core/translator.h"
#include "sales/logic/cart.h"

namespace pos::reports {

namespace {

QString text_of(std::string_view bytes) { return utf8_text(bytes); }

}  // namespace

LineCosts::LineCosts(db::Connection& conn, bool with_categories)
    : products_(conn, catalog::CatalogFields{.categories = with_categories}) {}

LineMatch LineCosts::lookup(std::string_view name, std::string_view barcode) const {
  const ProductEntry* found = products_.find(name, barcode);
  LineMatch m;
  if (!found) return m;
  const ProductEntry& e = *found;
  m.product = &e;
  m.unit_cost = e.cost;
  // Carton lines cost what they move in stock: quantity x pieces per carton pieces. Only a
  // product whose unit text names its pieces ("name|pieces") has cartons.
  const std::string_view name_en = catalog::english_name(e);
  const std::string_view name_fr = catalog::french_name(e);
  // A line under the stored, English or French name keeps the piece cost. Any other name may mean
  // a carton: with a factor of 12, a piece cost of 2.5 becomes 30.
  if (e.unit.find('|') != std::string::npos && name != e.name && name != name_en &&
      name != name_fr) {
    const QStringList names = {text_of(e.name), text_of(name_en), text_of(name_fr)};
    m.unit_cost *= sales::stock_factor(text_of(name), names, text_of(e.unit));
  }
  return m;
}

LineMatch LineCosts::match(std::string_view name, std::string_view barcode) const {
  // Fills matched_ although const, so two threads must not match on one object.
  if (matched_.empty()) reserve_line_pairs(matched_, products_.size());
  return at_line_pair(matched_, {name, barcode}, [&] { return lookup(name, barcode); });
}

CategoryLabels::CategoryLabels(db::Connection& conn)
    : no_category_(_(QStringLiteral("rpt_no_category"))) {
  for (const db::Row& c : conn.execute(QStringLiteral("SELECT id, name FROM categories"))) {
    if (!c.is_null(0)) names_.insert(c.integer(0), c.text(1));
  }
}

// The reference points into this object and must not outlive it.
const QString& CategoryLabels::label(const ProductEntry* product) const {
  if (product && product->category_id) {
    const auto it = names_.constFind(*product->category_id);
    if (it != names_.constEnd()) return *it;
  }
  return no_category_;
}

// Returns pass both figures negated: quantity -2 and total -80 at unit cost 30 give -20.
double line_profit(const LineMatch& match, double quantity, double total) {
  return total - quantity * match.unit_cost;
}

}  // namespace pos::reports
