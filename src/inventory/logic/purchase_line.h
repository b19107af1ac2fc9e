#pragma once
// One line of a purchase being entered: what the entry row makes of its fields and the
// product's bulk unit.

#include <QList>
#include <QString>
#include <optional>

#include "suppliers/logic/purchase_record.h"

namespace pos::inventory {

// The record the entry builds is the ledger's own.
using suppliers::PurchaseLine;

// The product's bulk unit from its unit text "name|pieces": the label "name (pieces)" as
// written and the whole piece count. None for a text without exactly one "|", a count that is
// not a whole number, or a count below 1: the product is bought by the piece only.
struct BulkUnit {
  QString label;
  qint64 factor = 1;
};
std::optional<BulkUnit> parse_bulk_unit(const QString& unit_text);

// The entry row as typed, for one new line.
struct PurchaseEntry {
  QString supplier_text;
  std::optional<QString> barcode;  // the chosen product's; none while none is chosen
  QString name;                    // the product field, untrimmed
  QString qty_text;
  QString cost_text;
  QString unit_label;    // the unit choice's text
  QString unit_default;  // the single piece's word
  qint64 unit_factor = 1;
  QString price_text;
  QString special_text;
  QString wholesale_text;
  QString semi_text;
  QString expiry_text;
};

enum class EntryRefusal {
  NoSupplier,
  NoProduct,
  BadNumber,  // `field` names the caption key, `text` what was typed
  BadExpiry,
};

struct EntryResult {
  std::optional<PurchaseLine> line;
  std::optional<EntryRefusal> refusal;
  QString field;
  QString text;
};

// Checks the entry in the order the form reports them (supplier, product, quantity and cost,
// expiry, prices) and builds the line. Numbers follow parse_number; an empty price is 0.
EntryResult make_purchase_line(const PurchaseEntry& entry);

// The cost of one piece shown beside the fields while the bulk unit is chosen: the typed cost
// (empty: 0) over the pieces per unit. None when the cost is no number or the count below 1.
std::optional<double> unit_piece_cost(const QString& cost_text, qint64 factor);
// The typed cost (empty: 0) moved to the other unit: of one bulk unit when `to_bulk` (the piece
// cost times the pieces per unit), else of one piece. None as above.
std::optional<double> unit_cost_in(const QString& cost_text, qint64 factor, bool to_bulk);

// The first number of a previous-debt label ("1,250.50 DZD"), commas dropped, negative when a
// minus stands before it, also across the direction marks U+200E and U+200F; 0 without one.
double parse_previous_debt(const QString& label_text);

}  // namespace pos::inventory
