/*
 * Turns the cashier's actions on the cart into changes of its lines and keeps the figures in step
 * with them. Products pass through the quantity dialog and come back through add_to_cart_final or
 * replace_line. After a change, update_total refreshes the panel's total and then rereads the
 * customer's account for the debt rows. The methods share the selection of the cart table, and
 * those that act on a single line use the first selected row.
 */
#include "sales/cart_flow.h"

#include <QLineEdit>

#include "catalog/logic/product_lookup.h"
#include "core/db.h"
#include "core/translator.h"
#include "sales/cart_panel.h"
#include "sales/cart_table.h"
#include "sales/customer_search.h"
#include "sales/qty_dialog.h"
#include "ui/custom_tree_table.h"
#include "ui/focus_return.h"
#include "ui/message_box.h"

namespace pos::sales {

// The panel's parts are fetched once and kept, so the panel must hold on to the same cart, table
// and customer search while this object is in use.
CartFlow::CartFlow(QWidget* page, CartPanel* panel)
    : QObject(page),
      page_(page),
      panel_(panel),
      cart_(&panel->cart()),
      table_(panel->table()),
      customer_search_(panel->customer_search()),
      entry_(panel->product_entry()) {}

void CartFlow::add_to_cart(const QString& name, std::optional<double> price,
                           const QString& barcode) {
  // Only an absent price is refused; a price of 0 is a value and still opens the dialog.
  if (!price) {
    show_warning(page_->window(), _("warning"), _("price_type_not_listed"));
    return;
  }
  open_qty_price_dialog(name, *price, barcode);
}

void CartFlow::open_qty_price_dialog(const QString& name, double price, const QString& barcode,
                                     const std::optional<QString>& edit_row) {
  QtyPriceDialog::open(page_, this, name, price, barcode, edit_row);
}

void CartFlow::add_to_cart_final(const QString& name, double qty, double price,
                                 const QString& barcode) {
  const CartPlacement placed =
      place_cart_line(cart_->lines(), cart_line(name, qty, price, barcode));
  // The row is an index into the lines read just above and is turned into an id here, so lines()
  // and ids() must share one order and the cart must not change in between.
  if (placed.row >= 0) {
    cart_->replace(cart_->ids().at(placed.row), placed.line);
  } else {
    cart_->append(placed.line);
  }
  update_total();
}

std::optional<CartLine> CartFlow::line(const QString& row) const { return cart_->line(row); }

bool CartFlow::replace_line(const QString& row, const CartLine& line) {
  if (!cart_->replace(row, line)) return false;
  update_total();
  return true;
}

void CartFlow::update_total() {
  panel_->update_total();
  update_debt_labels();
}

void CartFlow::update_debt_labels() {
  CustomerAccount account;
  {
    auto conn = connect_db();
    account = read_customer_account(conn, customer_search_->customer());
  }
  panel_->show_account(account);
}

void CartFlow::edit_cart_item() {
  const QStringList selected = cart_->selection();
  if (selected.isEmpty()) return;
  const auto line = cart_->line(selected.first());
  if (!line) return;
  // Passing the row id makes the dialog an edit of this line instead of an addition to it.
  open_qty_price_dialog(line->line_name(), line->shown_price(), line->barcode, selected.first());
}

void CartFlow::delete_selected_item() {
  const QStringList selected = table_->selection();
  if (selected.isEmpty()) return;
  // Works on a copied list of ids, so removing rows does not disturb the loop; the total is
  // refreshed once, after the last removal.
  for (const QString& iid : selected) cart_->remove(iid);
  update_total();
}

void CartFlow::step_selected_qty(int step) {
  const QStringList selected = table_->selection();
  if (selected.isEmpty()) return;
  const auto line = cart_->line(selected.first());
  if (!line) return;
  // No stepped line on the way up leaves the row as it was; on the way down it means that the row
  // is removed.
  if (const auto stepped = stepped_cart_line(*line, step)) {
    cart_->replace(selected.first(), *stepped);
  } else if (step < 0) {
    // Stepped below its least quantity: the line goes.
    cart_->remove(selected.first());
  }
  update_total();
}

void CartFlow::select_cart_row(const QString& iid) {
  table_->selection_set(iid);
  table_->see(iid);
  table_->focus(iid);
}

void CartFlow::navigate_cart(bool up) {
  const QStringList rows = table_->get_children();
  if (rows.isEmpty()) return;
  const QStringList selected = table_->selection();
  if (selected.isEmpty()) {
    select_cart_row(up ? rows.last() : rows.first());
    return;
  }
  const QString to = up ? table_->prev(selected.first()) : table_->next(selected.first());
  // An empty id means that the first or last line was already selected, and the selection stays
  // there.
  if (!to.isEmpty()) select_cart_row(to);
}

void CartFlow::focus_search_field() {
  entry_->clear();
  ui::return_focus(entry_, ui::FocusReturn().because(Qt::ShortcutFocusReason));
}

void CartFlow::restore_focus() { ui::return_focus(entry_); }

QString CartFlow::price_type() const { return customer_search_->price_type(); }

void CartFlow::clear_sale(bool hide_print) {
  cart_->clear();
  update_total();
  customer_search_->show_customer(QString::fromUtf8(kCashCustomer),
                                  QString::fromUtf8(catalog::kRetail));
  entry_->clear();
  panel_->clear_payment();
  restore_focus();
  // update_total above read the account while the previous customer was still chosen; this second
  // read brings the debt rows in line with the cash customer.
  update_debt_labels();
  // Sent after the entry has been emptied, so a listener that reads it finds no old search text.
  emit search_needed();
  if (hide_print) panel_->hide_print_button();
}

}  // namespace pos::sales
