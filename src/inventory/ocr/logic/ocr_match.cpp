/*
 * Turns recognised invoice items into purchase lines by looking up the closest product name.
 * load_ocr_candidates fills a name list and a table of details; match_ocr_items searches the list
 * and uses the index found to reach the details. Both must hold the same names, which add()
 * ensures.
 */
#include "inventory/ocr/logic/ocr_match.h"

#include "core/fuzzy.h"

namespace pos::inventory::ocr {

void OcrCandidates::add(const QString& name, const OcrCandidate& candidate) {
  if (name.isEmpty()) return;
  auto it = by_name.find(name);
  if (it == by_name.end()) {
    // Only a new name joins the list; a repeated one replaces the details and keeps its position.
    names << name;
    by_name.insert(name, candidate);
  } else {
    *it = candidate;
  }
}

OcrCandidates load_ocr_candidates(db::Connection& conn) {
  OcrCandidates out;
  for (const db::Row& r :
       conn.execute(QStringLiteral("SELECT barcode, name, unit FROM products "
                                   "WHERE is_raw_material = 0 OR is_raw_material IS NULL"))) {
    out.add(r.text(1), OcrCandidate{r.text(0), r.text(2)});
  }
  return out;
}

namespace {

// The product's bulk unit when the invoice counts the item in it (its name before the "|").
std::optional<BulkUnit> invoice_bulk_unit(const OcrCandidate& product, const QString& unit) {
  const auto bulk = parse_bulk_unit(product.unit);
  if (!bulk || bulk->factor <= 1) return std::nullopt;
  // A unit text "carton|12" matches an invoice unit "Carton". An empty invoice unit matches
  // nothing, since the name is not empty here.
  const QString name = product.unit.section(QLatin1Char('|'), 0, 0).trimmed();
  if (name.isEmpty() || name.compare(unit, Qt::CaseInsensitive) != 0) return std::nullopt;
  return bulk;
}

}  // namespace

OcrMatchResult match_ocr_items(const QList<OcrItem>& items, const OcrCandidates& candidates,
                               const QString& unit_default) {
  OcrMatchResult result;
  const fuzzy::Choices choices(candidates.names);
  for (const OcrItem& item : items) {
    const QString name = item.name.trimmed();
    if (name.isEmpty()) continue;
    PurchaseLine line;
    line.name = name;
    line.qty = item.quantity;
    line.cost = item.unit_price;
    // A total of 0 counts as not read and is worked out: 3 at 2.50 gives 7.50.
    line.total = item.total != 0 ? item.total : item.quantity * item.unit_price;
    const QString unit = item.unit.trimmed();
    line.unit_label = unit.isEmpty() ? unit_default : unit;
    line.unit_factor = 1;
    line.piece_cost = item.unit_price;

    if (const auto best = choices.best(name); best && best->score >= kMatchThreshold) {
      // The shop's spelling replaces the invoice's, so the lookup below finds the product.
      line.name = candidates.names[best->index];
      const OcrCandidate& product = candidates.by_name[line.name];
      line.barcode = product.barcode;
      if (const auto bulk = invoice_bulk_unit(product, unit)) {
        line.unit_label = bulk->label;
        line.unit_factor = bulk->factor;
        // Quantity and cost stay per bulk unit: a carton of 12 costing 60 gives a piece cost of 5.
        line.piece_cost = line.cost / static_cast<double>(bulk->factor);
      }
    }
    // Counted by barcode, so a product found without one still counts as unmatched.
    if (line.barcode.isEmpty()) {
      ++result.unmatched;
    } else {
      ++result.matched;
    }
    result.lines << line;
  }
  return result;
}

}  // namespace pos::inventory::ocr
