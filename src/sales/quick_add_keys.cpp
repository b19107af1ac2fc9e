// Keyboard selection over the product cards, quick-add of the first or n-th card, Enter on the
// highlighted card, and the shortcuts help box.
#include <QLineEdit>

#include "sales/logic/quick_add.h"
#include "sales/product_grid.h"
#include "sales/sales_tab.h"
#include "sales/sales_tab_style.h"
#include "ui/message_box.h"

namespace pos::sales {

bool SalesTab::select_product_and_input_qty() {
  if (const auto card = grid_->highlighted_card()) {
    if (!card->price) {
      show_warning(window(), QStringLiteral("تنبيه"),
                   QStringLiteral("هذا المنتج غير مدرج لهذا النوع من الأسعار"));
    } else {
      // The card's own barcode, so the line never lands on another product of the same name.
      open_qty_price_dialog(card->name, *card->price, card->barcode);
    }
  }
  return true;
}

// The vertical step is one grid row: the grid's column count.
bool SalesTab::navigate_products_up() {
  grid_->move_highlight(-grid_->columns());
  return true;
}

bool SalesTab::navigate_products_down() {
  grid_->move_highlight(grid_->columns());
  return true;
}

bool SalesTab::navigate_products_left() {
  if (grid_->cards().empty()) return true;
  grid_->move_highlight(-1);
  barcode_entry->end(false);
  return true;
}

bool SalesTab::navigate_products_right() {
  if (grid_->cards().empty()) return true;
  grid_->move_highlight(1);
  barcode_entry->end(false);
  return true;
}

void SalesTab::add_first_product() { add_nth_product(0); }

void SalesTab::add_nth_product(int n) {
  const auto& cards = grid_->cards();
  if (n < 0 || n >= static_cast<int>(cards.size())) return;
  const ProductCard card = cards[static_cast<size_t>(n)];
  add_to_cart(card.name, card.price, card.barcode);
}

void SalesTab::show_shortcuts_help() {
  show_info(window(), QString::fromUtf8(kShortcutsHelpTitle), shortcuts_help_text());
}

}  // namespace pos::sales
