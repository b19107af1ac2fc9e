// The cart, checkout, held orders, returns, shifts and top-up as far as the sales screen needs
// them to work on its own: a chosen product goes straight into the cart with quantity 1, the
// total and the paid field follow the rows, the grid keys move a highlight and quick-add.
// The cart module replaces this file with the full dialogs and the saving of sales.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/display_translation.h"
#include "core/format.h"
#include "core/text.h"
#include "core/translator.h"
#include "sales/sales_tab.h"
#include "sales/sales_tab_rows.h"
#include "sales/sales_tab_style.h"
#include "ui/arabic_label.h"
#include "ui/custom_tree_table.h"
#include "ui/message_box.h"
#include "ui/modal_window.h"

namespace pos::sales {

namespace {

const QString kWarningTitle = QStringLiteral("تنبيه");
const QString kNotListed = QStringLiteral("هذا المنتج غير مدرج لهذا النوع من الأسعار");

}  // namespace

void SalesTab::add_to_cart(const QString& name, std::optional<double> price,
                           const QString& barcode) {
  if (!price) {
    show_warning(window(), kWarningTitle, kNotListed);
    return;
  }
  open_qty_price_dialog(name, *price, barcode);
}

void SalesTab::open_qty_price_dialog(const QString& name, double price, const QString& barcode,
                                     const std::optional<QString>& edit_row) {
  if (!edit_row) add_to_cart_final(name, 1.0, price, barcode);
  focus_search_field();
}

void SalesTab::add_to_cart_final(const QString& name, double qty, double price,
                                 const QString& barcode) {
  for (const QString& iid : cart_tree->get_children()) {
    const QVariantList values = cart_tree->item(iid).values;
    if (values.size() < 5 || values[4].toString() != barcode) continue;
    const double merged = cell_number(values[1]) + qty;
    cart_tree->item(iid, QVariantList{name, merged, two_decimals(price),
                                      two_decimals(merged * price), barcode});
    update_total();
    return;
  }
  cart_tree->insert({name, qty, two_decimals(price), two_decimals(qty * price), barcode});
  update_total();
}

void SalesTab::update_total() {
  double total = 0.0;
  for (const QString& iid : cart_tree->get_children()) {
    const QVariantList values = cart_tree->item(iid).values;
    if (values.size() > 3) total += cell_number(values[3]);
  }
  total_lbl->configure(format_amount(total));
  // The paid field follows the total until the cashier types another amount.
  const QString paid_text = paid_ent->text().trimmed();
  const auto paid = parse_number(paid_text);
  if (paid_text.isEmpty() || !paid || *paid == 0 || (last_total && *paid == *last_total)) {
    paid_ent->setText(two_decimals(total));
  }
  last_total = total;
  update_debt_labels();
}

bool SalesTab::select_product_and_input_qty() {
  if (selected_product_index >= 0 &&
      selected_product_index < static_cast<int>(product_buttons.size())) {
    const ProductCard card = product_buttons[static_cast<size_t>(selected_product_index)];
    if (!card.price) {
      show_warning(window(), kWarningTitle, kNotListed);
    } else {
      open_qty_price_dialog(card.name, *card.price, card.barcode);
    }
  }
  return true;
}

namespace {

int moved_index(int index, int step, int count) {
  if (index < 0) return 0;
  return std::clamp(index + step, 0, count - 1);
}

}  // namespace

bool SalesTab::navigate_products_up() {
  if (product_buttons.empty()) return true;
  selected_product_index = moved_index(selected_product_index, -product_grid_columns,
                                       static_cast<int>(product_buttons.size()));
  highlight_product();
  return true;
}

bool SalesTab::navigate_products_down() {
  if (product_buttons.empty()) return true;
  selected_product_index = moved_index(selected_product_index, product_grid_columns,
                                       static_cast<int>(product_buttons.size()));
  highlight_product();
  return true;
}

bool SalesTab::navigate_products_left() {
  if (product_buttons.empty()) return true;
  selected_product_index =
      moved_index(selected_product_index, -1, static_cast<int>(product_buttons.size()));
  highlight_product();
  barcode_entry->end(false);
  return true;
}

bool SalesTab::navigate_products_right() {
  if (product_buttons.empty()) return true;
  selected_product_index =
      moved_index(selected_product_index, 1, static_cast<int>(product_buttons.size()));
  highlight_product();
  barcode_entry->end(false);
  return true;
}

void SalesTab::highlight_product() {
  for (size_t i = 0; i < product_buttons.size(); ++i) {
    QFrame* card = product_buttons[i].card;
    if (!card) continue;
    const bool chosen = static_cast<int>(i) == selected_product_index;
    set_card_border(card, chosen ? QStringLiteral("#720eec") : QStringLiteral("#eee"),
                    chosen ? 3 : 2);
  }
}

void SalesTab::add_first_product() { add_nth_product(0); }

void SalesTab::add_nth_product(int n) {
  if (n < 0 || n >= static_cast<int>(product_buttons.size())) return;
  const ProductCard card = product_buttons[static_cast<size_t>(n)];
  add_to_cart(card.name, card.price, card.barcode);
}

void SalesTab::save_sale() {
  if (cart_tree->get_children().isEmpty()) {
    show_warning(window(), kWarningTitle, QStringLiteral("فارغة المشتريات سلة"));
  }
}

void SalesTab::reset_ui() {
  reset_ui_after_save();
  print_btn->hide();
}

void SalesTab::reset_ui_after_save() {
  for (const QString& iid : cart_tree->get_children()) cart_tree->delete_item(iid);
  selected_customer = QString::fromUtf8(kCashCustomer);
  selected_customer_price_type = QString::fromUtf8(kRetail);
  customer_search_entry->setText(translate_customer_name(selected_customer));
  barcode_entry->clear();
  paid_ent->clear();
  due_date_ent->clear();
  pay_method->setCurrentText(_("cash"));
  barcode_entry->setFocus(Qt::OtherFocusReason);
  update_total();
  on_product_search();
}

void SalesTab::hold_current_order(bool silent) {
  if (cart_tree->get_children().isEmpty() && !silent) {
    show_warning(window(), kWarningTitle, _("empty_cart_hold_warning"));
  }
}

void SalesTab::refresh_pending_orders_strip() {}

void SalesTab::show_shortcuts_help() {}

void SalesTab::build_returns_panel(ModalWindow*) {}

void SalesTab::open_cash_register_dialog() {}

void SalesTab::show_shift_history_dialog() {}

void SalesTab::open_flexy_dialog() {}

}  // namespace pos::sales
