#pragma once
// The cart as data: its five-value lines (name, quantity, unit price text, line total text,
// barcode), how a product merges into them, the total and the paid field that follows it, the
// unit a line name carries, and the line text stored with a sale.

#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

namespace pos::sales {

using CartRow = QVariantList;

// The piece unit: a line in it carries no suffix.
inline constexpr const char* kPieceUnit = "قطعة";

// Where a new line goes: into the row at `row` (replacing its values), or appended when -1.
struct CartPlacement {
  int row = -1;
  CartRow values;
};

// The first row with the same barcode takes the line: its quantity grows by `qty`, and the new
// name and price win for the whole quantity. Otherwise the line is appended as given. An empty
// barcode counts as none; two lines without one are the same.
CartPlacement place_cart_line(const QList<CartRow>& rows, const QString& name, double qty,
                              double price, const QString& barcode);

// Sum of the line totals as shown (two-decimal texts read back).
double cart_total(const QList<CartRow>& rows);

// The paid field's new text when it should follow the total (empty, 0, equal to the previous
// total, or not a number); none when the cashier's own amount stays.
std::optional<QString> followed_paid_text(const QString& paid_text,
                                          std::optional<double> last_total, double total);

// A line name split into the product name and the unit in its closing parentheses
// ("Soda (كرتون)" -> "Soda", "كرتون"); without one the unit is the piece.
struct LineUnit {
  QString product_name;
  QString unit;
};
LineUnit split_line_name(const QString& raw);
// The product name, plus " (unit)" for any unit but the piece.
QString line_name(const QString& product_name, const QString& unit);

// Pieces in one larger unit from the product's unit text "name|pieces"; 1 when the text has no
// "|" or the count is not a positive number.
double pieces_per_unit(const QString& unit_text);
// Pieces of stock one unit of a cart line stands for: 1 for a piece line (also when the whole
// line name is one of the product's own names), the product's pieces per unit otherwise.
double stock_factor(const QString& line, const QStringList& product_names,
                    const QString& unit_text);

// The stored text of the cart's lines: records joined by " | ", fields by "#". A "#" or " | "
// inside a field is written in its full-width form so the text always splits back.
QString items_detail_text(const QList<CartRow>& rows);
QString items_detail_field(const QVariant& value);

}  // namespace pos::sales
