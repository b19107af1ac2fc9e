#pragma once
// Cart rows as the sales screen edits them: five values (name, quantity, unit price text,
// line total text, barcode), the two money texts with exactly two decimals.

#include <QString>
#include <QVariantList>
#include <optional>

namespace pos::sales {

// Exactly two decimals, "." and no grouping, rounded half to even from the exact value.
QString two_decimals(double value);

// A number read back from a cart cell (a number or its text); 0 when it is no number.
double cell_number(const QVariant& value);

// The row after its quantity moved by `step` (+1 or -1): the same name and barcode, the new
// quantity, the unit price and the recomputed line total; none when the quantity would fall
// to 0 or below, which removes the row.
std::optional<QVariantList> step_cart_row(const QVariantList& row, double step);

}  // namespace pos::sales
