#pragma once
// The cart lines as the cashier edits them: products in through the quantity dialog, the
// selected line stepped, edited, removed or moved to, the total with the customer's debt rows,
// and the sale cleared for the next customer.

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

#include "sales/logic/cart.h"

class QLineEdit;

namespace pos {
class CustomTreeTable;
namespace sales {

class CartPanel;
class CartTable;
class CustomerSearch;

class CartFlow : public QObject {
  Q_OBJECT

 public:
  // `page` parents the dialogs and messages.
  CartFlow(QWidget* page, CartPanel* panel);

  // A product without a price for the customer's price type is refused with a warning.
  void add_to_cart(const QString& name, std::optional<double> price, const QString& barcode);
  // `edit_row`: the cart row being edited, whose quantity the typed one replaces.
  void open_qty_price_dialog(const QString& name, double price, const QString& barcode,
                             const std::optional<QString>& edit_row = std::nullopt);
  // Merges with a line of the same product and unit, or appends.
  void add_to_cart_final(const QString& name, double qty, double price, const QString& barcode);
  std::optional<CartLine> line(const QString& row) const;
  // False when the row is gone.
  bool replace_line(const QString& row, const CartLine& line);
  void update_total();
  void update_debt_labels();

  // The selected line.
  void edit_cart_item();
  void delete_selected_item();
  // One unit more (`step` 1) or less (-1).
  void step_selected_qty(int step);
  // Up from no selection starts at the last line; the ends do not wrap.
  void navigate_cart(bool up);

  // An empty entry with the cursor in it; `restore_focus` only puts the cursor back.
  void focus_search_field();
  void restore_focus();
  QString price_type() const;

  // The next customer: no lines, the cash customer, no payment. `hide_print` also hides the
  // print button (the clear button's reset).
  void clear_sale(bool hide_print = false);

 signals:
  // The entry was emptied: the grid should list for it again.
  void search_needed();

 private:
  void select_cart_row(const QString& iid);

  QWidget* page_;
  CartPanel* panel_;
  CartTable* cart_;
  CustomTreeTable* table_;
  CustomerSearch* customer_search_;
  // Guarded: a quantity dialog closing while the page goes may ask for the focus.
  QPointer<QLineEdit> entry_;
};

}  // namespace sales
}  // namespace pos
