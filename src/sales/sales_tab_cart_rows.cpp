// The cart table's rows as the cashier edits them, and the debt rows under the total.
#include <QFrame>
#include <QLineEdit>

#include "core/db.h"
#include "core/format.h"
#include "core/text.h"
#include "sales/cart_panel.h"
#include "sales/cart_table.h"
#include "sales/customer_search.h"
#include "sales/logic/cart.h"
#include "sales/sales_tab.h"
#include "ui/arabic_label.h"
#include "ui/custom_tree_table.h"

namespace pos::sales {

// Edits the cart through the row ids that the table reports as selected, and refreshes the
// customer's account shown in the panel. The quantity steps and the edit dialog act on the first
// selected row only, while deletion takes the whole selection. A row id that no longer has a cart
// line is ignored by the edit and the steps. Changes to lines go through cart, and update_total
// must follow them so that the total matches the rows.
void SalesTab::update_debt_labels() {
  CustomerAccount account;
  {
    // The inner block releases the connection before the panel is redrawn.
    auto conn = connect_db();
    account = read_customer_account(conn, customer_search_->customer());
  }
  cart_panel_->show_account(account);
}

void SalesTab::on_item_double_click() { edit_cart_item(); }

void SalesTab::edit_cart_item() {
  const QStringList selected = cart->selection();
  if (selected.isEmpty()) return;
  const auto line = cart->line(selected.first());
  if (!line) return;
  // The row id goes along with the values, so the dialog knows which line it is editing.
  open_qty_price_dialog(line->line_name(), line->shown_price(), line->barcode, selected.first());
}

void SalesTab::delete_cart_item() { delete_selected_item(); }

void SalesTab::delete_selected_item() {
  const QStringList selected = cart_tree->selection();
  if (selected.isEmpty()) return;
  // The ids were copied out beforehand, so removing rows does not disturb the loop.
  for (const QString& iid : selected) cart->remove(iid);
  update_total();
}

void SalesTab::increase_qty() {
  const QStringList selected = cart_tree->selection();
  if (selected.isEmpty()) return;
  const auto line = cart->line(selected.first());
  if (!line) return;
  // No stepped line means the step up is refused, and the row stays as it is.
  if (const auto stepped = stepped_cart_line(*line, 1)) cart->replace(selected.first(), *stepped);
  update_total();
}

void SalesTab::decrease_qty() {
  const QStringList selected = cart_tree->selection();
  if (selected.isEmpty()) return;
  const auto line = cart->line(selected.first());
  if (!line) return;
  if (const auto stepped = stepped_cart_line(*line, -1)) {
    cart->replace(selected.first(), *stepped);
  } else {
    // When the line cannot go any lower, stepping down removes it from the cart.
    cart->remove(selected.first());
  }
  update_total();
}

void SalesTab::select_cart_row(const QString& iid) {
  cart_tree->selection_set(iid);
  cart_tree->see(iid);
  cart_tree->focus(iid);
}

// With rows A, B, C and no selection, the first press picks C, the next B, then A; there it stays,
// as an empty id from prev changes nothing.
void SalesTab::navigate_cart_up() {
  const QStringList rows = cart_tree->get_children();
  if (rows.isEmpty()) return;
  const QStringList selected = cart_tree->selection();
  if (selected.isEmpty()) {
    select_cart_row(rows.last());
    return;
  }
  const QString prev = cart_tree->prev(selected.first());
  if (!prev.isEmpty()) select_cart_row(prev);
}

void SalesTab::navigate_cart_down() {
  const QStringList rows = cart_tree->get_children();
  if (rows.isEmpty()) return;
  const QStringList selected = cart_tree->selection();
  if (selected.isEmpty()) {
    select_cart_row(rows.first());
    return;
  }
  const QString next = cart_tree->next(selected.first());
  if (!next.isEmpty()) select_cart_row(next);
}

// What it should print is not settled; the key does nothing visible.
void SalesTab::print_invoice() {}

}  // namespace pos::sales
