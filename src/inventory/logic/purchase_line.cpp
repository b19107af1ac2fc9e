/*
 * Turns the texts of the entry row into numbers, or into a refusal that tells the form which field
 * to report. make_purchase_line handles the whole row, with its bulk factor coming from a unit
 * text such as parse_bulk_unit reads. The two unit cost functions convert just the cost between
 * piece and bulk unit, and parse_previous_debt reads an amount back out of a label.
 */
#include "inventory/logic/purchase_line.h"

#include <QRegularExpression>
#include <QStringList>

#include "core/clock.h"
#include "core/json.h"
#include "core/text.h"
#include "products_editor/logic/product_store.h"

namespace pos::inventory {

// "Box|12" gives the label "Box (12)" and factor 12, while "Box", "Box|x" and "Box|0" give none.
// An empty text counts as one single piece and so yields factor 1, not none.
std::optional<BulkUnit> parse_bulk_unit(const QString& unit_text) {
  const QString text = unit_text.isEmpty() ? QStringLiteral("قطعة|1") : unit_text;
  const QStringList parts = text.split(QLatin1Char('|'));
  if (parts.size() != 2) return std::nullopt;
  const auto count = parse_int(parts[1]);
  if (!count || *count < 1) return std::nullopt;
  return BulkUnit{parts[0] + QStringLiteral(" (") + parts[1] + QLatin1Char(')'), *count};
}

EntryResult make_purchase_line(const PurchaseEntry& e) {
  EntryResult result;
  // Fills the shared result and returns a copy. result.line is set only at the very end, so a
  // refusal carries no half-built line.
  const auto refuse = [&result](EntryRefusal why, const char* field = "",
                                const QString& text = {}) {
    result.refusal = why;
    result.field = QString::fromUtf8(field);
    result.text = text;
    return result;
  };
  if (e.supplier_text.trimmed().isEmpty()) return refuse(EntryRefusal::NoSupplier);
  if (!e.barcode) return refuse(EntryRefusal::NoProduct);
  const auto qty = parse_amount(e.qty_text);
  if (!qty) return refuse(EntryRefusal::BadNumber, "inv_qty_placeholder", e.qty_text);
  const auto cost = parse_amount(e.cost_text);
  if (!cost) return refuse(EntryRefusal::BadNumber, "inv_cost_placeholder", e.cost_text);

  PurchaseLine line;
  line.barcode = *e.barcode;
  line.name = e.name;
  line.qty = *qty;
  line.cost = *cost;
  line.unit_label = e.unit_label;
  // The bulk unit is recognised by its label differing from the single piece's word; a factor of 0
  // or less then falls back to 1.
  const bool bulk = e.unit_label != e.unit_default;
  line.unit_factor = bulk && e.unit_factor > 0 ? e.unit_factor : 1;
  // Cost is per chosen unit: 600 for a box of 12 gives a piece cost of 50.
  line.piece_cost =
      line.unit_factor > 1 ? line.cost / static_cast<double>(line.unit_factor) : line.cost;

  line.expiry_date = e.expiry_text.trimmed();
  if (!line.expiry_date.isEmpty() && !clock::valid_date_text(line.expiry_date)) {
    return refuse(EntryRefusal::BadExpiry, "inv_expiry_placeholder", e.expiry_text);
  }
  // Quantity and cost are in the same unit, so the factor stays out: 2 boxes at 600 make 1200.
  line.total = line.qty * line.cost;

  // Holds references, so writing to `into` fills the line itself. The table's order decides which
  // bad price is reported first.
  struct Price {
    const QString& text;
    double& into;
    const char* field;
  };
  const Price prices[] = {{e.price_text, line.price, "inv_price_retail_placeholder"},
                          {e.special_text, line.special, "inv_price_special_placeholder"},
                          {e.wholesale_text, line.wholesale, "inv_price_wholesale_placeholder"},
                          {e.semi_text, line.semi, "inv_price_semi_placeholder"}};
  for (const Price& p : prices) {
    const auto value = products::field_number(p.text);
    if (!value) return refuse(EntryRefusal::BadNumber, p.field, p.text);
    p.into = *value;
  }
  result.line = line;
  return result;
}

// The factor is checked first, which keeps the division from meeting a zero. "600" with factor 12
// gives 50.
std::optional<double> unit_piece_cost(const QString& cost_text, qint64 factor) {
  if (factor < 1) return std::nullopt;
  const auto cost = cost_text.isEmpty() ? std::optional<double>(0.0) : parse_amount(cost_text);
  if (!cost) return std::nullopt;
  return *cost / static_cast<double>(factor);
}

std::optional<double> unit_cost_in(const QString& cost_text, qint64 factor, bool to_bulk) {
  if (!to_bulk) return unit_piece_cost(cost_text, factor);
  if (factor < 1) return std::nullopt;
  // Factor 1 leaves the value undivided; the call is used for its parsing and its empty-is-0 rule.
  // "50" with factor 12 then becomes 600.
  const auto piece = unit_piece_cost(cost_text, 1);
  if (!piece) return std::nullopt;
  return *piece * static_cast<double>(factor);
}

double parse_previous_debt(const QString& label_text) {
  // Group 1 is the minus with any direction marks after it, group 2 the digits. "-1,250.50 DZD"
  // gives -1250.5. A space between minus and digits breaks group 1, so "- 50" reads as 50.
  static const QRegularExpression number(
      QStringLiteral("(-[\\x{200E}\\x{200F}]*)?([\\d,]+(?:\\.\\d*)?)"));
  const auto m = number.match(label_text);
  if (!m.hasMatch()) return 0.0;
  const auto value = parse_amount(m.captured(2).remove(QLatin1Char(',')));
  if (!value) return 0.0;
  return m.capturedLength(1) > 0 ? -*value : *value;
}

}  // namespace pos::inventory
