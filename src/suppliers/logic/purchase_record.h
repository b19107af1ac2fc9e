#pragma once
// A purchase line as the supplier ledger keeps it: the record the purchase form builds, the
// corrections change and the bill reads back, and the two stored forms of a purchase's lines
// (the note and the lines JSON), written here and read by the ledger.

#include <QList>
#include <QString>
#include <optional>

namespace pos::suppliers {

// The thirteen values of a line, in their stored order.
struct PurchaseLine {
  QString barcode;  // empty: a line linked to no product
  QString name;
  double qty = 0;   // in the line's unit
  double cost = 0;  // of one unit of the line's unit
  double total = 0;
  QString unit_label;
  qint64 unit_factor = 1;  // pieces in one unit of the line
  double piece_cost = 0;
  double price = 0;
  double special = 0;
  double wholesale = 0;
  double semi = 0;
  QString expiry_date;  // empty: the product's expiry stays

  // A line whose four sale prices are all 0 leaves the product's sale prices alone.
  bool carries_prices() const;
  // Pieces of stock the line adds.
  double stock_increase() const;
};

// "name#qty#cost#total" of each line after "previous|paid|new debt", fields as written by
// number_text. `previous_debt` is none for a supplier that has no row: written "0".
QString purchase_note(std::optional<double> previous_debt, double paid, double new_debt,
                      const QList<PurchaseLine>& lines);
// The lines as the ordered JSON array both stored rows carry.
QString purchase_items_json(const QList<PurchaseLine>& lines);

}  // namespace pos::suppliers
