/*
 * Builds the sales page from a cart panel, a products area and the flow objects that act on them,
 * then joins these by signals so the parts needn't know each other. Clicks and keys come in as
 * signals and go either to a flow object or to one of the two listing methods, which refill the
 * grid by typed text or by category. The chosen category is the state those two share: a search
 * clears it, a category choice sets it, and a refresh reads it. Construction order matters, since
 * later parts are handed pointers to earlier ones.
 */
#include "sales/sales_tab.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "catalog/logic/product_lookup.h"
#include "core/db.h"
#include "core/translator.h"
#include "sales/barcode_focus.h"
#include "sales/cart_flow.h"
#include "sales/cart_panel.h"
#include "sales/cart_resizer.h"
#include "sales/cart_table.h"
#include "sales/category_strip.h"
#include "sales/checkout_flow.h"
#include "sales/customer_search.h"
#include "sales/held_orders_flow.h"
#include "sales/logic/sale_categories.h"
#include "sales/product_grid.h"
#include "sales/products_area.h"
#include "sales/returns_panel.h"
#include "sales/sales_keys.h"
#include "sales/sales_tab_style.h"
#include "sales/shift_dialogs.h"
#include "topup/flexy_dialog.h"
#include "ui/colors.h"
#include "ui/logic/nav_icons.h"
#include "ui/modal_window.h"
#include "ui/page_frame.h"

namespace pos::sales {

namespace {

// Shown as the employee's name wherever the user has no full name.
const QString kDefaultEmployee = QStringLiteral("موظف");

// The page's button icons; a missing or unreadable file leaves its widget with text only.
QHash<QString, QPixmap> load_icons() {
  QHash<QString, QPixmap> icons;
  for (const char* name : {"cart", "undo", "trash", "hold"}) {
    const QImage image = read_nav_icon(QString::fromLatin1(name));
    // A key is inserted even when the image fails to load, with an empty pixmap as its value.
    // Scaling keeps the proportions inside a 20 by 20 box, so a 40 by 20 image becomes 20 by 10.
    icons.insert(QString::fromLatin1(name),
                 image.isNull() ? QPixmap()
                                : QPixmap::fromImage(image.scaled(20, 20, Qt::KeepAspectRatio,
                                                                  Qt::SmoothTransformation)));
  }
  return icons;
}

// Reads the setting on every call, with "5" as the default text, so a changed value is seen the
// next time it is asked for.
int grid_columns() {
  return grid_columns_from_setting(get_setting(QStringLiteral("product_grid_columns"), "5"));
}

}  // namespace

SalesTab::SalesTab(QWidget* parent, std::function<void()> refresh, std::optional<UserData> user)
    : QFrame(parent), refresh_callback_(std::move(refresh)) {
  set_page_background(this, "SalesTab");

  // A user object whose id is 0 and whose text fields and permissions are all empty counts as no
  // user at all. One filled field is enough for it to be kept as given, even if its full name is
  // empty.
  if (user && !(user->id == 0 && user->username.isEmpty() && user->full_name.isEmpty() &&
                user->role.isEmpty() && user->permissions.isEmpty())) {
    user_ = *user;
  } else {
    user_.full_name = kDefaultEmployee;
  }
  is_ltr_ = pos::is_ltr();
  _init_live_scaling(1366);
  // Runs last because it reads user_ and is_ltr_ and registers widgets for scaling.
  create_widgets();
}

SalesTab::~SalesTab() = default;

void SalesTab::create_widgets() {
  // Cart width from the window, or the screen before the window is laid out.
  int window_width = window()->width();
  // A width under 300 is taken to mean the window has no real size yet. With no screen to ask
  // either, 1366 is used, the same base the scaling starts from.
  if (window_width < 300) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    window_width = screen ? screen->size().width() : 1366;
  }
  // Lets the child parts register their widgets with this page's scaling without knowing the page;
  // the font family is fixed here.
  const ScaleRegistrar scale = [this](QWidget* w, std::optional<int> height,
                                      std::optional<int> width, std::optional<int> font_size,
                                      bool bold) {
    _register_scale(w, height, width, font_size, QStringLiteral("Cairo"), bold);
  };
  CartPanel::ScaleHooks hooks;
  hooks.widget = scale;
  hooks.table = [this](CustomTreeTable* t, int row, int font, int header) {
    _register_custom_table_scale(t, row, font, header);
  };
  cart_panel_ =
      new CartPanel(this, CartResizer::cart_width_for(window_width), is_ltr_, load_icons(), hooks);
  resizer_ = new CartResizer(this, cart_panel_, is_ltr_);
  products_ = new ProductsArea(this, is_ltr_, grid_columns(), scale);

  // The cart flow comes first because the checkout, held orders and keys all receive its pointer.
  cart_ = new CartFlow(this, cart_panel_);
  checkout_ = new CheckoutFlow(this, cart_panel_, cart_, user_, refresh_callback_);
  held_ = new HeldOrdersFlow(this, cart_panel_, cart_, products_->held_orders());
  keys_ = new SalesKeys(this, cart_panel_, products_->grid(), cart_, checkout_);
  wire_components();

  // Cart at the end side, handle on its inner edge, products on the start side.
  auto* page_layout = new QHBoxLayout(this);
  page_layout->setContentsMargins(0, 0, 0, 0);
  page_layout->setSpacing(0);
  // Each widget sits in its own layout to get its own margins. Only the products get a stretch of
  // 1, so they take the spare width. The handle has no side margin: the 10 pixels on either side
  // of it belong to its neighbours.
  auto add_with_margins = [page_layout](QWidget* w, int h, int v, int stretch = 0) {
    auto* holder = new QVBoxLayout();
    holder->setContentsMargins(h, v, h, v);
    holder->addWidget(w);
    page_layout->addLayout(holder, stretch);
  };
  if (is_ltr_) {
    add_with_margins(products_, 10, 10, 1);
    add_with_margins(resizer_->handle(), 0, 10);
    add_with_margins(cart_panel_, 10, 10);
  } else {
    add_with_margins(cart_panel_, 10, 10);
    add_with_margins(resizer_->handle(), 0, 10);
    add_with_margins(products_, 10, 10, 1);
  }

  new BarcodeFocus(this, product_entry());
  on_product_search();
  // The page's keys work from its first show: a cashier may scan and press F5 at once.
  bind_global_shortcuts();
  // The zero delay puts the focus call off until control is back in the event loop. With this page
  // as context, the call is dropped if the page is destroyed first.
  QTimer::singleShot(0, this, guarded([this] { focus_search_field(); }));
}

void SalesTab::wire_components() {
  // The grid is listed again because it takes the cart's price type at the moment of the call.
  // Focus goes back last, after the labels and the grid are updated.
  connect(cart_panel_->customer_search(), &CustomerSearch::selected, this, [this] {
    cart_->update_debt_labels();
    on_product_search();
    cart_->restore_focus();
  });
  connect(cart_panel_, &CartPanel::cash_register_clicked, this,
          [this] { shift_dialogs()->open_cash_register_dialog(); });
  connect(cart_panel_, &CartPanel::shift_history_clicked, this,
          [this] { shift_dialogs()->show_shift_history_dialog(); });
  connect(cart_panel_, &CartPanel::return_clicked, this, [this] { open_returns_modal(); });
  connect(cart_panel_, &CartPanel::clear_clicked, this, [this] { cart_->clear_sale(true); });
  connect(cart_panel_, &CartPanel::hold_clicked, this, [this] { hold_current_order(); });
  connect(cart_panel_, &CartPanel::pay_clicked, this, [this] { save_sale(); });
  connect(cart_panel_, &CartPanel::print_clicked, this, [this] { checkout_->print_invoice(); });
  connect(cart_panel_, &CartPanel::line_activated, this, [this] { cart_->edit_cart_item(); });
  connect(cart_panel_, &CartPanel::paid_edited, this, [this] { cart_->update_debt_labels(); });
  // Fills the labels once now, since the connections above only act on later changes.
  cart_->update_debt_labels();

  connect(cart_, &CartFlow::search_needed, this, [this] { on_product_search(); });
  connect(keys_, &SalesKeys::search_requested, this, [this] { on_product_search(); });
  connect(keys_, &SalesKeys::returns_requested, this, [this] { open_returns_modal(); });

  connect(products_->categories(), &CategoryStrip::flexy_clicked, this,
          [this] { open_flexy_dialog(); });
  connect(products_->categories(), &CategoryStrip::category_chosen, this,
          [this](std::optional<qint64> id) { on_category_select(id); });
  ProductGrid* grid = products_->grid();
  connect(grid, &ProductGrid::card_chosen, this,
          [this](const QString& name, std::optional<double> price, const QString& barcode) {
            cart_->add_to_cart(name, price, barcode);
          });
  connect(grid, &ProductGrid::rendered, this, &SalesTab::products_rendered);
}

// Typed text wins over the category. With category 7 chosen and an empty entry, category 7 is
// listed again; with text in the entry, the search runs and the category is forgotten.
void SalesTab::refresh_current_view() {
  products_->categories()->reload();
  const QString text = product_entry()->text().trimmed();
  if (!text.isEmpty()) {
    on_product_search();
  } else {
    on_category_select(current_category_id_);
  }
  products_->categories()->sync_flexy_button();
}

void SalesTab::adjust_cart_width(int window_width) { resizer_->adjust_cart_width(window_width); }

void SalesTab::apply_grid_columns_setting() {
  const int count = grid_columns();
  // An unchanged count returns early, which spares reloading the categories and the grid.
  if (count == product_grid()->columns()) return;
  product_grid()->set_columns(count);
  refresh_current_view();
}

void SalesTab::bind_global_shortcuts() { keys_->bind_global_shortcuts(); }

void SalesTab::focus_search_field() { cart_->focus_search_field(); }

void SalesTab::open_flexy_dialog() {
  topup::TopupHost host;
  // Checked again here because the constructor sets the default only for a wholly empty user; one
  // with an id but no full name still arrives with an empty name.
  host.employee_name = user_.full_name.isEmpty() ? kDefaultEmployee : user_.full_name;
  host.add_line = [this](const QString& name, double qty, double price, const QString& barcode) {
    cart_->add_to_cart_final(name, qty, price, barcode);
  };
  // Looks through the cart's lines at each call, so the answer follows lines added or removed
  // while the dialog is open.
  host.cart_has = [this](const QString& barcode) {
    for (const CartLine& line : cart_panel_->cart().lines())
      if (line.barcode == barcode) return true;
    return false;
  };
  host.done = [this] { cart_->restore_focus(); };
  topup::FlexyDialog::open_flexy_dialog(this, std::move(host));
}

void SalesTab::select_customer(const QString& name, const QString& price_type) {
  cart_panel_->customer_search()->select(name, price_type);
}

// The text is trimmed, so an entry holding only spaces lists everything.
void SalesTab::on_product_search() {
  const QString text = product_entry()->text().trimmed();
  // A search leaves the category chosen before: without text the grid lists every product, so
  // a later refresh shows all of them again, and the strip says so.
  current_category_id_.reset();
  if (text.isEmpty()) {
    products_->categories()->light(std::nullopt);
  } else {
    products_->categories()->light_none();
  }
  product_grid()->show_search(text, cart_->price_type());
}

// No id means no category filter, the state that a search leaves behind. The entry's text is not
// touched here.
void SalesTab::on_category_select(std::optional<qint64> cat_id) {
  current_category_id_ = cat_id;
  products_->categories()->light(cat_id);
  // The registry forgets the widgets of the cards and strips already taken down; the old cards
  // leave the grid before it.
  product_grid()->show_category(cat_id, cart_->price_type());
  // The null test must come first, since parent() is called through the same pointer.
  std::erase_if(_scale_widgets,
                [](const ScaleWidgetRecord& r) { return !r.widget || !r.widget->parent(); });
}

void SalesTab::save_sale() { checkout_->save_sale(); }

void SalesTab::hold_current_order(bool silent) { held_->hold_current_order(silent); }

void SalesTab::resume_pending_order(qint64 order_id) { held_->resume_pending_order(order_id); }

void SalesTab::open_returns_modal() {
  // Only one returns window at a time: pressing F3 or the return button while it is open does
  // nothing.
  if (returns_overlay_ && returns_overlay_->winfo_exists()) return;
  auto* dialog = new ModalWindow(this, _("return_title"), 550, 800);
  returns_overlay_ = dialog;
  // Owned by the dialog: it goes when the dialog closes.
  new ReturnsPanel(dialog, refresh_callback_, dialog);
}

// Made on first use and then kept, so the user's id and name are those of the first call. An id of
// 0 is passed on as no id.
ShiftDialogs* SalesTab::shift_dialogs() {
  if (!shift_dialogs_) {
    // The callback holds a guarded pointer, which turns null if the cart flow is destroyed first,
    // so a late call does nothing.
    const QPointer<CartFlow> cart(cart_);
    shift_dialogs_ =
        new ShiftDialogs(this, user_.id ? std::optional<qint64>(user_.id) : std::nullopt,
                         user_.full_name.isEmpty() ? kDefaultEmployee : user_.full_name, [cart] {
                           if (cart) cart->restore_focus();
                         });
  }
  return shift_dialogs_;
}

ProductGrid* SalesTab::product_grid() const { return products_->grid(); }

QLineEdit* SalesTab::product_entry() const { return cart_panel_->product_entry(); }

QFrame* SalesTab::resize_handle() const { return resizer_->handle(); }

}  // namespace pos::sales
