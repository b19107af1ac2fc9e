#include "sales/sales_keys.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QTableView>
#include <functional>
#include <utility>

#include "catalog/logic/product_lookup.h"
#include "core/db.h"
#include "core/translator.h"
#include "sales/cart_flow.h"
#include "sales/cart_panel.h"
#include "sales/checkout_flow.h"
#include "sales/customer_search.h"
#include "sales/logic/quick_add.h"
#include "sales/product_grid.h"
#include "sales/sales_tab_style.h"
#include "ui/custom_tree_table.h"
#include "ui/message_box.h"
#include "ui/page_keys.h"

namespace pos::sales {

namespace {

bool is_enter(const QKeyEvent* e) {
  return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

Qt::KeyboardModifiers plain_modifiers(const QKeyEvent* e) {
  return e->modifiers() &
         (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
}

}  // namespace

SalesKeys::SalesKeys(QWidget* page, CartPanel* panel, ProductGrid* grid, CartFlow* cart,
                     CheckoutFlow* checkout)
    : QObject(page),
      page_(page),
      cart_(cart),
      checkout_(checkout),
      grid_(grid),
      customer_search_(panel->customer_search()),
      entry_(panel->product_entry()),
      table_(panel->table()) {
  entry_->installEventFilter(this);
  table_body_ = table_->body();
  if (table_body_) table_body_->installEventFilter(this);
  table_->installEventFilter(this);
}

void SalesKeys::bind_global_shortcuts() {
  for (auto& old : global_shortcuts_) delete old.data();
  global_shortcuts_.clear();
  const std::vector<std::pair<Qt::Key, std::function<void()>>> keys = {
      {Qt::Key_F1, [this] { cart_->focus_search_field(); }},
      {Qt::Key_F2, [this] { cart_->delete_selected_item(); }},
      {Qt::Key_F3, [this] { emit returns_requested(); }},
      {Qt::Key_F4, [this] { customer_search_->focus_entry(); }},
      {Qt::Key_F5, [this] { checkout_->save_sale(); }},
      {Qt::Key_F12, [this] { checkout_->print_invoice(); }},
  };
  for (const auto& [key, action] : keys) {
    // Owned by the page: active only while the page is shown and no dialog is open over it.
    global_shortcuts_.emplace_back(ui::bind_page_key(page_, QKeySequence(key), guarded(action)));
  }
}

bool SalesKeys::eventFilter(QObject* watched, QEvent* event) {
  // A failing handler is reported and the screen goes on; nothing escapes into the event loop.
  bool result = false;
  bool failed = true;
  run_guarded([&] {
    result = filter_event(watched, event);
    failed = false;
  });
  return failed ? false : result;
}

bool SalesKeys::filter_event(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  const bool is_cart = watched == table_ || (table_body_ && watched == table_body_);
  if (type == QEvent::ShortcutOverride) {
    auto* e = static_cast<QKeyEvent*>(event);
    if (entry_overrides_shortcut(watched, e)) {
      e->accept();
      return true;
    }
    // Enter, Delete and the arrows in the cart belong to the cart.
    if (is_cart && plain_modifiers(e) == Qt::NoModifier &&
        (is_enter(e) || e->key() == Qt::Key_Delete)) {
      e->accept();
      return true;
    }
    return false;
  }
  if (type == QEvent::KeyPress) {
    auto* e = static_cast<QKeyEvent*>(event);
    if (watched == entry_) return barcode_key_press(e);
    if (is_cart) return cart_key_press(e);
    return false;
  }
  if (type == QEvent::KeyRelease) {
    auto* e = static_cast<QKeyEvent*>(event);
    if (e->isAutoRepeat()) return false;
    if (watched == entry_) on_barcode_key_release();
    return false;
  }
  return false;
}

bool SalesKeys::entry_overrides_shortcut(QObject* watched, QKeyEvent* e) const {
  // Keys an entry handles itself, ahead of the page's window-wide keys.
  if (plain_modifiers(e) != Qt::NoModifier) return false;
  if (watched == entry_) {
    return e->key() == Qt::Key_F2 || e->key() == Qt::Key_F3 || e->key() == Qt::Key_F4;
  }
  return false;
}

bool SalesKeys::barcode_key_press(QKeyEvent* e) {
  const auto mods = plain_modifiers(e);
  const int key = e->key();
  if (is_enter(e)) return on_return_pressed();
  if (mods == Qt::NoModifier) {
    switch (key) {
      // The vertical step is one grid row: the grid's column count.
      case Qt::Key_Up:
        navigate_products(-grid_->columns(), false);
        return true;
      case Qt::Key_Down:
        navigate_products(grid_->columns(), false);
        return true;
      case Qt::Key_Left:
        navigate_products(-1, true);
        return true;
      case Qt::Key_Right:
        navigate_products(1, true);
        return true;
      case Qt::Key_F2:
        cart_->delete_selected_item();
        return true;
      case Qt::Key_F3:
        emit returns_requested();
        return true;
      case Qt::Key_F4:
        customer_search_->focus_entry();
        return true;
      case Qt::Key_F6:
        show_shortcuts_help();
        return false;
      case Qt::Key_Delete:
        // Removes the selected cart line; the entry still deletes its own character.
        cart_->delete_selected_item();
        return false;
      default:
        break;
    }
  }
  // With nothing typed, "+" and "-" change the selected line's quantity and stay out of the
  // entry, so the next scan reads clean. Inside a typed text they are its characters (a barcode
  // or name may hold a "-").
  if ((key == Qt::Key_Plus || key == Qt::Key_Minus) && !(mods & Qt::ControlModifier) &&
      entry_->text().isEmpty()) {
    cart_->step_selected_qty(key == Qt::Key_Plus ? 1 : -1);
    return true;
  }
  if (mods == Qt::ControlModifier) {
    if (key == Qt::Key_P) {
      checkout_->print_invoice();
      return false;
    }
    if (key == Qt::Key_F) {
      cart_->focus_search_field();
      return false;
    }
    if (key >= Qt::Key_1 && key <= Qt::Key_9 && !(e->modifiers() & Qt::KeypadModifier)) {
      add_nth_product(key - Qt::Key_1);
      return false;
    }
  }
  if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && key == Qt::Key_A) {
    add_nth_product(0);
    return false;
  }
  return false;
}

bool SalesKeys::cart_key_press(QKeyEvent* e) {
  if (plain_modifiers(e) != Qt::NoModifier) return false;
  if (is_enter(e)) {
    cart_->edit_cart_item();
    return true;
  }
  switch (e->key()) {
    case Qt::Key_Delete:
      cart_->delete_selected_item();
      return true;
    // The table's own cursor would move a second time.
    case Qt::Key_Up:
      cart_->navigate_cart(true);
      return true;
    case Qt::Key_Down:
      cart_->navigate_cart(false);
      return true;
    default:
      return false;
  }
}

bool SalesKeys::on_return_pressed() {
  const QString text = entry_->text().trimmed();
  // A card highlighted with the arrows wins over the text.
  if (!grid_->cards().empty() && grid_->highlighted() >= 0) {
    select_product_and_input_qty();
    return true;
  }
  if (!text.isEmpty()) on_barcode_scan();
  return true;
}

void SalesKeys::on_barcode_scan() {
  const QString text = entry_->text().trimmed();
  if (text.isEmpty()) return;
  std::optional<catalog::ScannedProduct> found;
  {
    auto conn = connect_db();
    found = catalog::scan_lookup(conn, text, cart_->price_type());
  }
  if (!found) {
    bool any = false;
    {
      auto conn = connect_db();
      any = !catalog::search_products(conn, text, cart_->price_type()).empty();
    }
    if (any) {
      // A name: the text stays, and the grid lists what contains it.
      emit search_requested();
      return;
    }
    // Nothing by that barcode or name: the cashier is told, and the entry is ready again.
    show_warning(page_->window(), _("warning"), _("scan_nothing_found", {text}));
    entry_->clear();
    last_search_query_.clear();
    emit search_requested();
    cart_->restore_focus();
    return;
  }
  cart_->add_to_cart(found->display_name, found->price, found->barcode);
  entry_->clear();
}

void SalesKeys::on_barcode_key_release() {
  const QString text = entry_->text().trimmed();
  if (text == last_search_query_) return;
  last_search_query_ = text;
  emit search_requested();
}

void SalesKeys::navigate_products(int step, bool sideways) {
  if (sideways && grid_->cards().empty()) return;
  grid_->move_highlight(step);
  if (sideways) entry_->end(false);
}

void SalesKeys::select_product_and_input_qty() {
  if (const auto card = grid_->highlighted_card()) {
    if (!card->price) {
      show_warning(page_->window(), _("warning"), _("price_type_not_listed"));
    } else {
      // The card's own barcode, so the line never lands on another product of the same name.
      cart_->open_qty_price_dialog(card->name, *card->price, card->barcode);
    }
  }
}

void SalesKeys::add_nth_product(int n) {
  const auto& cards = grid_->cards();
  if (n < 0 || n >= static_cast<int>(cards.size())) return;
  const ProductCard card = cards[static_cast<size_t>(n)];
  cart_->add_to_cart(card.name, card.price, card.barcode);
}

void SalesKeys::show_shortcuts_help() {
  show_info(page_->window(), _("shortcuts_title"), _("shortcuts_text"));
}

}  // namespace pos::sales
