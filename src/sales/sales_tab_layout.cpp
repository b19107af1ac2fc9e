// The layout of the sales page: the cart panel on the end side, its drag handle, and the
// products area on the start side; every side is chosen here from the language, so Qt never
// mirrors the page itself.
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "core/display_translation.h"
#include "core/format.h"
#include "core/translator.h"
#include "sales/barcode_focus.h"
#include "sales/cart_panel.h"
#include "sales/cart_table.h"
#include "sales/category_strip.h"
#include "sales/customer_search.h"
#include "sales/held_orders_strip.h"
#include "sales/logic/sales_geometry.h"
#include "sales/product_grid.h"
#include "sales/sales_tab.h"
#include "sales/sales_tab_style.h"
#include "ui/arabic_label.h"
#include "ui/custom_tree_table.h"
#include "ui/logic/bidi_text.h"
#include "ui/message_box.h"

namespace pos::sales {

// Builds the page from the cart panel, the drag handle and the products area, connects their
// signals to the page's methods, and keeps the widths and heights in step. create_widgets makes
// the cart panel first, because the products area and its first search read the panel's product
// entry and customer. The cart width comes from the stored setting or the window; a drag changes
// it live through _cart_drag_state and stores it on release. The grid's height is fitted again
// whenever the held orders are refreshed.
void SalesTab::create_widgets() {
  // 1. Cart width from the window, or the screen before the window is laid out.
  int window_width = window()->width();
  // A width under 300 is taken to mean that the window is not laid out yet; without a screen
  // either, 1366 is used.
  if (window_width < 300) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    window_width = screen ? screen->size().width() : 1366;
  }
  const int cart_width = _get_effective_cart_width(window_width);

  auto* page_layout = new QHBoxLayout(this);
  page_layout->setContentsMargins(0, 0, 0, 0);
  page_layout->setSpacing(0);

  // The hooks let the panel enter its widgets in the page's scaling registry. They are filled
  // before the panel is constructed, since its constructor receives them.
  CartPanel::ScaleHooks hooks;
  hooks.widget = [this](QWidget* w, std::optional<int> height, std::optional<int> width,
                        std::optional<int> font_size, bool bold) {
    _register_scale(w, height, width, font_size, QStringLiteral("Cairo"), bold);
  };
  hooks.dynamic_height = [this](QWidget* w, int base) { _register_dynamic_height(w, base); };
  hooks.table = [this](CustomTreeTable* t, int row, int font, int header) {
    _register_custom_table_scale(t, row, font, header);
  };
  cart_panel_ = new CartPanel(this, cart_width, is_ltr, icons, hooks);
  // These pointers are shortcuts into the panel and are valid only as long as it lives. They must
  // be set before wire_cart_panel, which uses them at once.
  customer_search_ = cart_panel_->customer_search();
  barcode_entry = cart_panel_->product_entry();
  cart_tree = cart_panel_->table();
  cart = &cart_panel_->cart();
  wire_cart_panel();

  cart_resize_handle = new QFrame(this);
  style_frame(cart_resize_handle, QStringLiteral("cart_resize_handle"), {"#d0d0d0", "#3a3a3a"});
  cart_resize_handle->setFixedWidth(6);
  cart_resize_handle->setCursor(Qt::SizeHorCursor);
  cart_resize_handle->installEventFilter(this);
  _cart_drag_state.clear();

  center_panel = new QFrame(this);
  center_panel->setObjectName(QStringLiteral("center_panel"));
  build_products_area();

  // Cart at the end side, handle on its inner edge, products on the start side.
  auto add_with_margins = [page_layout](QWidget* w, int h, int v, int stretch = 0) {
    auto* holder = new QVBoxLayout();
    holder->setContentsMargins(h, v, h, v);
    holder->addWidget(w);
    page_layout->addLayout(holder, stretch);
  };
  if (is_ltr) {
    // Only the products area has a stretch, so it takes the width that the cart and the handle
    // leave. Widgets are added from left to right, hence the reversed order in the other branch.
    add_with_margins(center_panel, 10, 10, 1);
    add_with_margins(cart_resize_handle, 0, 10);
    add_with_margins(cart_panel_, 10, 10);
  } else {
    add_with_margins(cart_panel_, 10, 10);
    add_with_margins(cart_resize_handle, 0, 10);
    add_with_margins(center_panel, 10, 10, 1);
  }

  center_panel->installEventFilter(this);
  categories_->installEventFilter(this);
  new BarcodeFocus(this, barcode_entry);
  // The timers run after this method has returned to the event loop, in order of delay: focus at
  // 0, the height fit at 50, the shortcuts at 500 milliseconds. With the page as context, Qt drops
  // a pending call if the page is destroyed first.
  QTimer::singleShot(50, this, guarded([this] { _fit_products_area_height(); }));
  // The first fill of the grid; it needs both the product entry and the grid to exist.
  on_product_search();
  QTimer::singleShot(500, this, guarded([this] { bind_global_shortcuts(); }));
  QTimer::singleShot(0, this, guarded([this] { focus_search_field(); }));
}

void SalesTab::build_products_area() {
  auto* layout = new QVBoxLayout(center_panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  const ScaleRegistrar register_scale = [this](QWidget* w, std::optional<int> height,
                                               std::optional<int> width,
                                               std::optional<int> font_size, bool bold) {
    _register_scale(w, height, width, font_size, QStringLiteral("Cairo"), bold);
  };
  categories_ = new CategoryStrip(center_panel, is_ltr, register_scale);
  connect(categories_, &CategoryStrip::category_chosen, this,
          [this](std::optional<qint64> id) { on_category_select(id); });
  connect(categories_, &CategoryStrip::flexy_clicked, this, [this] { open_flexy_dialog(); });
  layout->addSpacing(5);
  layout->addWidget(categories_);
  layout->addSpacing(5);
  categories_->reload();

  pending_strip_ = new HeldOrdersStrip(center_panel, is_ltr);
  connect(pending_strip_, &HeldOrdersStrip::resume_requested, this,
          [this](qint64 id) { resume_pending_order(id); });
  connect(pending_strip_, &HeldOrdersStrip::delete_requested, this,
          [this](qint64 id) { delete_pending_order(id); });
  // The grid is made further down, so a refreshed signal sent during the refresh below finds grid_
  // still null, and the check in _fit_products_area_height returns early.
  connect(pending_strip_, &HeldOrdersStrip::refreshed, this,
          [this] { _fit_products_area_height(); });
  layout->addWidget(pending_strip_);
  pending_strip_->refresh();

  grid_ = new ProductGrid(
      center_panel,
      grid_columns_from_setting(get_setting(QStringLiteral("product_grid_columns"), "5")),
      [this](QWidget* w, std::optional<int> height, std::optional<int> width,
             std::optional<int> font_size, bool bold) {
        _register_scale(w, height, width, font_size, QStringLiteral("Cairo"), bold);
      });
  connect(grid_, &ProductGrid::card_chosen, this,
          [this](const QString& name, std::optional<double> price, const QString& barcode) {
            add_to_cart(name, price, barcode);
          });
  // Signal to signal: the page passes the grid's report on under its own name, with the same
  // arguments.
  connect(grid_, &ProductGrid::rendered, this, &SalesTab::products_rendered);
  layout->addWidget(grid_);
  // Takes the height left under the grid, which _fit_products_area_height sets to a fixed value.
  layout->addStretch(1);
}

void SalesTab::wire_cart_panel() {
  // A new customer can change both the debt and the price type, so the account and the products
  // are refreshed before the focus returns to the product entry.
  connect(customer_search_, &CustomerSearch::selected, this, [this] {
    update_debt_labels();
    on_product_search();
    barcode_entry->setFocus(Qt::OtherFocusReason);
  });
  connect(cart_panel_, &CartPanel::cash_register_clicked, this,
          [this] { open_cash_register_dialog(); });
  connect(cart_panel_, &CartPanel::shift_history_clicked, this,
          [this] { show_shift_history_dialog(); });
  connect(cart_panel_, &CartPanel::return_clicked, this, [this] { open_returns_modal(); });
  connect(cart_panel_, &CartPanel::clear_clicked, this, [this] { reset_ui(); });
  connect(cart_panel_, &CartPanel::hold_clicked, this, [this] { hold_current_order(); });
  connect(cart_panel_, &CartPanel::pay_clicked, this, [this] { save_sale(); });
  connect(cart_panel_, &CartPanel::print_clicked, this, [this] { print_invoice(); });
  connect(cart_panel_, &CartPanel::line_activated, this, [this] { on_item_double_click(); });
  connect(cart_panel_, &CartPanel::paid_edited, this, [this] { update_debt_labels(); });
  // The page's keys: the product entry and the cart table are read by the page's filter.
  barcode_entry->installEventFilter(this);
  // A filter sees only the events of the object it is installed on, so the table and its body each
  // need it.
  if (cart_tree->body()) cart_tree->body()->installEventFilter(this);
  cart_tree->installEventFilter(this);
  update_debt_labels();
}

int SalesTab::_compute_cart_width(int window_width) const {
  return compute_cart_width(window_width);
}

// If reading or applying the stored width throws, the width computed from the window alone is
// used, so the page can still be built.
int SalesTab::_get_effective_cart_width(int window_width) const {
  try {
    return effective_cart_width(window_width,
                                get_setting(QStringLiteral("sales_cart_width"), QString()));
  } catch (...) {
    return compute_cart_width(window_width);
  }
}

void SalesTab::adjust_cart_width(int window_width) {
  // A resize can come before the panel is built; it is then ignored, as create_widgets works out
  // the width itself.
  if (!cart_panel_) return;
  cart_panel_->set_cart_width(_get_effective_cart_width(window_width));
}

void SalesTab::_fit_products_area_height() {
  // All four parts are needed for the sum; until they exist the call does nothing, and a later one
  // does the fit.
  if (!center_panel || !categories_ || !pending_strip_ || !grid_) return;
  // What the categories and the held orders need, not what a crowded layout left them.
  const auto needed = [](const QWidget* w) {
    // The largest of the three counts: a strip squeezed to 20 with a minimum hint of 48 is taken
    // as 48.
    return std::max({w->height(), w->minimumHeight(), w->minimumSizeHint().height()});
  };
  const auto height = fitted_products_height(center_panel->height(), needed(categories_),
                                             needed(pending_strip_), grid_->height());
  // No value means that the grid keeps its present height.
  if (height) grid_->setFixedHeight(*height);
}

// Both values stay fixed for the whole drag, and the presence of "x" is what marks a drag as
// running.
void SalesTab::_on_drag_start(int x_root) {
  _cart_drag_state.insert(QStringLiteral("x"), x_root);
  _cart_drag_state.insert(QStringLiteral("start_width"), cart_panel_->width());
}

void SalesTab::_on_drag_motion(int x_root) {
  if (!_cart_drag_state.contains(QStringLiteral("x"))) return;
  // Measured from the start of the drag, not from the last move: begun at 900, a pointer at 880
  // gives -20 however many moves came between, so errors do not add up.
  const int delta = x_root - _cart_drag_state.value(QStringLiteral("x"));
  int window_width = window()->width();
  if (window_width == 0) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    window_width = screen ? screen->size().width() : 1366;
  }
  // The cart is on the right in a left-to-right page and on the left otherwise, so the same delta
  // widens it in one and narrows it in the other; is_ltr tells which.
  const int width = dragged_cart_width(_cart_drag_state.value(QStringLiteral("start_width")), delta,
                                       is_ltr, window_width);
  cart_panel_->set_cart_width(width);
}

void SalesTab::_on_drag_release() {
  // A release without a started drag must not store a width.
  if (!_cart_drag_state.contains(QStringLiteral("start_width"))) return;
  // The width is read back from the panel, so what is stored is what the panel really has. It is
  // written once, here, and not on every move.
  const int final_width = cart_panel_->width();
  try {
    set_setting(QStringLiteral("sales_cart_width"), QString::number(final_width));
  } catch (...) {
    // The panel keeps its width for this run; the stored one stays as it was.
  }
  // Reached even when storing failed, so later pointer moves no longer resize the cart.
  _cart_drag_state.clear();
}

}  // namespace pos::sales
