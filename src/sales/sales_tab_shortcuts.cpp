// The sales page's keyboard: the keys of its entries and cart table, handled in the order
// handlers, then the entry's own editing; and the window-wide keys, which live on the page so
// that they act only while it is shown and die with it.
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QShortcut>
#include <QTableView>
#include <QTimer>

#include "core/translator.h"
#include "sales/category_strip.h"
#include "sales/customer_search.h"
#include "sales/product_grid.h"
#include "sales/returns_panel.h"
#include "sales/sales_tab.h"
#include "sales/sales_tab_style.h"
#include "ui/custom_tree_table.h"
#include "ui/modal_window.h"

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

void SalesTab::bind_global_shortcuts() {
  for (auto& old : global_shortcuts) delete old.data();
  global_shortcuts.clear();
  const std::vector<std::pair<Qt::Key, std::function<void()>>> keys = {
      {Qt::Key_F1, [this] { on_f1_pressed(); }},
      {Qt::Key_F2, [this] { delete_selected_item(); }},
      {Qt::Key_F3, [this] { open_returns_modal(); }},
      {Qt::Key_F4, [this] { customer_search_->focus_entry(); }},
      {Qt::Key_F5, [this] { save_sale(); }},
      {Qt::Key_F12, [this] { print_invoice(); }},
  };
  for (const auto& [key, action] : keys) {
    // Owned by the page: active only while the page is shown in an active window.
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, guarded(action));
    global_shortcuts.emplace_back(shortcut);
  }
}

void SalesTab::focus_search_field() {
  if (!barcode_entry) return;
  barcode_entry->clear();
  barcode_entry->setFocus(Qt::ShortcutFocusReason);
}

bool SalesTab::on_f1_pressed() {
  focus_search_field();
  return true;
}

bool SalesTab::on_return_pressed() {
  const QString text = barcode_entry->text().trimmed();
  // A card highlighted with the arrows wins over the text.
  if (!grid_->cards().empty() && grid_->highlighted() >= 0) {
    select_product_and_input_qty();
    return true;
  }
  if (!text.isEmpty()) on_barcode_scan();
  return true;
}

void SalesTab::open_returns_modal() {
  if (returns_overlay && returns_overlay->winfo_exists()) return;
  auto* dialog = new ModalWindow(this, _("return_title"), 550, 800);
  returns_overlay = dialog;
  build_returns_panel(dialog);
}

ModalWindow* SalesTab::returns_dialog() const { return returns_overlay; }

void SalesTab::build_returns_panel(ModalWindow* dialog) {
  // Owned by the dialog: it goes when the dialog closes.
  new ReturnsPanel(dialog, refresh_callback, dialog);
}

bool SalesTab::entry_overrides_shortcut(QObject* watched, QKeyEvent* e) const {
  // Keys an entry handles itself, ahead of the page's window-wide keys.
  if (plain_modifiers(e) != Qt::NoModifier) return false;
  if (watched == barcode_entry) {
    return e->key() == Qt::Key_F2 || e->key() == Qt::Key_F3 || e->key() == Qt::Key_F4;
  }
  return false;
}

bool SalesTab::barcode_key_press(QKeyEvent* e) {
  const auto mods = plain_modifiers(e);
  const int key = e->key();
  if (is_enter(e)) return on_return_pressed();
  if (mods == Qt::NoModifier) {
    switch (key) {
      case Qt::Key_Up:
        return navigate_products_up();
      case Qt::Key_Down:
        return navigate_products_down();
      case Qt::Key_Left:
        return navigate_products_left();
      case Qt::Key_Right:
        return navigate_products_right();
      case Qt::Key_F2:
        delete_selected_item();
        return true;
      case Qt::Key_F3:
        open_returns_modal();
        return true;
      case Qt::Key_F4:
        customer_search_->focus_entry();
        return true;
      case Qt::Key_F6:
        show_shortcuts_help();
        return false;
      case Qt::Key_Delete:
        // Removes the selected cart line; the entry still deletes its own character.
        delete_selected_item();
        return false;
      default:
        break;
    }
  }
  // With nothing typed, "+" and "-" change the selected line's quantity and stay out of the
  // entry, so the next scan reads clean. Inside a typed text they are its characters (a barcode
  // or name may hold a "-").
  if ((key == Qt::Key_Plus || key == Qt::Key_Minus) && !(mods & Qt::ControlModifier) &&
      barcode_entry->text().isEmpty()) {
    if (key == Qt::Key_Plus)
      increase_qty();
    else
      decrease_qty();
    return true;
  }
  if (mods == Qt::ControlModifier) {
    if (key == Qt::Key_P) {
      print_invoice();
      return false;
    }
    if (key == Qt::Key_F) {
      focus_search_field();
      return false;
    }
    if (key >= Qt::Key_1 && key <= Qt::Key_9 && !(e->modifiers() & Qt::KeypadModifier)) {
      add_nth_product(key - Qt::Key_1);
      return false;
    }
  }
  if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && key == Qt::Key_A) {
    add_first_product();
    return false;
  }
  return false;
}

bool SalesTab::cart_key_press(QKeyEvent* e) {
  if (plain_modifiers(e) != Qt::NoModifier) return false;
  if (is_enter(e)) {
    edit_cart_item();
    return true;
  }
  switch (e->key()) {
    case Qt::Key_Delete:
      delete_cart_item();
      return true;
    // The table's own cursor would move a second time.
    case Qt::Key_Up:
      navigate_cart_up();
      return true;
    case Qt::Key_Down:
      navigate_cart_down();
      return true;
    default:
      return false;
  }
}

bool SalesTab::eventFilter(QObject* watched, QEvent* event) {
  // A failing handler is reported and the screen goes on; nothing escapes into the event loop.
  bool result = false;
  bool failed = true;
  run_guarded([&] {
    result = filter_event(watched, event);
    failed = false;
  });
  return failed ? false : result;
}

bool SalesTab::filter_event(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  const bool is_cart = cart_tree && (watched == cart_tree || watched == cart_tree->body());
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
    if (watched == barcode_entry) return barcode_key_press(e);
    if (is_cart) return cart_key_press(e);
    return false;
  }
  if (type == QEvent::KeyRelease) {
    auto* e = static_cast<QKeyEvent*>(event);
    if (e->isAutoRepeat()) return false;
    if (watched == barcode_entry) on_barcode_key_release();
    return false;
  }
  if (watched == cart_resize_handle) {
    // Only mouse events are mouse events: the handle also gets paint, enter and leave.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease) {
      return false;
    }
    auto* e = static_cast<QMouseEvent*>(event);
    const int x_root = static_cast<int>(e->globalPosition().x());
    if (type == QEvent::MouseButtonPress && e->button() == Qt::LeftButton) {
      _on_drag_start(x_root);
      return true;
    }
    if (type == QEvent::MouseMove && (e->buttons() & Qt::LeftButton)) {
      _on_drag_motion(x_root);
      return true;
    }
    if (type == QEvent::MouseButtonRelease && e->button() == Qt::LeftButton) {
      _on_drag_release();
      return true;
    }
    return false;
  }
  if (watched == center_panel && type == QEvent::Resize) {
    _fit_products_area_height();
    return false;
  }
  // The category buttons grow with the screen's scale after the grid was fitted: fit again.
  if (watched == categories_ && type == QEvent::LayoutRequest) {
    QTimer::singleShot(0, this, guarded([this] { _fit_products_area_height(); }));
    return false;
  }
  return QFrame::eventFilter(watched, event);
}

}  // namespace pos::sales
