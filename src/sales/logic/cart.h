#pragma once
// The cart as data: its typed lines, how a product merges into them, the total and the paid
// field that follows it, the unit a line name carries, and the line text stored with a sale.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace pos::sales {

// The piece unit: a line in it carries no suffix.
inline constexpr const char* kPieceUnit = "قطعة";
// Barcodes of mobile top-up lines start so; no product has one.
inline constexpr const char* kTopupBarcodePrefix = "FLEXY-";

// Exactly two decimals, "." and no grouping, rounded half to even from the exact value.
QString two_decimals(double value);

// One line of the cart. The money texts shown and stored are made from it with two decimals.
struct CartLine {
  QString name;  // the product's name, without the unit
  QString unit;  // kPieceUnit or the name of the larger unit
  double quantity = 0;
  double unit_price = 0;
  QString barcode;  // empty: none (a line that matches no product)

  // The name shown and stored: the product name, plus " (unit)" for any unit but the piece.
  QString line_name() const;
  double total() const { return quantity * unit_price; }
  QString price_text() const { return two_decimals(unit_price); }
  QString total_text() const { return two_decimals(total()); }
  // The unit price as the cart shows it (two decimals), which later steps charge.
  double shown_price() const;

  bool operator==(const CartLine&) const = default;
};

// The line for a shown or stored line name ("Soda (كرتون)"): its unit split off, so that
// line_name() gives the same text back.
CartLine cart_line(const QString& line_name, double quantity, double unit_price,
                   const QString& barcode);

// Where a new line goes: into the line at `row` (replacing it), or appended when -1.
struct CartPlacement {
  int row = -1;
  CartLine line;
};

// The first line with the same barcode takes the new one: its quantity grows by the new
// quantity, and the new name, unit and price win for the whole quantity. Otherwise the line is
// appended as given. An empty barcode counts as none; two lines without one are the same.
CartPlacement place_cart_line(const QList<CartLine>& lines, const CartLine& line);

// The line after its quantity moved by `step` (+1 or -1), charged at the shown price; none
// when the quantity would fall to 0 or below, which removes the line.
std::optional<CartLine> stepped_cart_line(const CartLine& line, double step);

// Sum of the line totals as shown (two-decimal texts read back).
double cart_total(const QList<CartLine>& lines);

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

// Pieces of stock one unit of a cart line stands for: 1 for a piece line (also when the whole
// line name is one of the product's own names), the product's pieces per carton otherwise
// (catalog::pieces_per_carton).
double stock_factor(const QString& line, const QStringList& product_names,
                    const QString& unit_text);

// The stored text of the cart's lines: records "name#quantity#price#total#barcode" written by
// join_line_records (core/text.h), so every field splits back exactly.
// A top-up line's whole quantity is written without decimals ("1").
QString items_detail_text(const QList<CartLine>& lines);

}  // namespace pos::sales
