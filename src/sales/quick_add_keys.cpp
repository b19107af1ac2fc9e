// Keyboard selection over the product cards, quick-add of the first or n-th card, Enter on the
// highlighted card, and the shortcuts help box.
#include <QLineEdit>

#include "sales/logic/quick_add.h"
#include "sales/sales_tab.h"
#include "sales/sales_tab_style.h"
#include "ui/message_box.h"

namespace pos::sales {

bool SalesTab::select_product_and_input_qty() {
  if (selected_product_index >= 0 &&
      selected_product_index < static_cast<int>(product_buttons.size())) {
    const ProductCard card = product_buttons[static_cast<size_t>(selected_product_index)];
    if (!card.price) {
      show_warning(window(), QStringLiteral("تنبيه"),
                   QStringLiteral("هذا المنتج غير مدرج لهذا النوع من الأسعار"));
    } else {
      // The card's own barcode, so the line never lands on another product of the same name.
      open_qty_price_dialog(card.name, *card.price, card.barcode);
    }
  }
  return true;
}

// The vertical step is one grid row: the grid's column count.
bool SalesTab::navigate_products_up() {
  if (product_buttons.empty()) return true;
  selected_product_index = moved_selection(selected_product_index, -product_grid_columns,
                                           static_cast<int>(product_buttons.size()));
  highlight_product();
  return true;
}

bool SalesTab::navigate_products_down() {
  if (product_buttons.empty()) return true;
  selected_product_index = moved_selection(selected_product_index, product_grid_columns,
                                           static_cast<int>(product_buttons.size()));
  highlight_product();
  return true;
}

bool SalesTab::navigate_products_left() {
  if (product_buttons.empty()) return true;
  selected_product_index =
      moved_selection(selected_product_index, -1, static_cast<int>(product_buttons.size()));
  highlight_product();
  barcode_entry->end(false);
  return true;
}

bool SalesTab::navigate_products_right() {
  if (product_buttons.empty()) return true;
  selected_product_index =
      moved_selection(selected_product_index, 1, static_cast<int>(product_buttons.size()));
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

void SalesTab::show_shortcuts_help() {
  show_info(window(), QString::fromUtf8(kShortcutsHelpTitle), shortcuts_help_text());
}

}  // namespace pos::sales
