/*
 * Checks the user's right on construction, then builds either the header, purchase form and stock
 * table or a refusal notice. Header clicks go through run_guarded to the dialogs. A purchase saved
 * in the form comes back as a signal, on which the page reloads the stock table and then calls the
 * main window's refresh. Live scaling is set up before the widgets are built, because they are
 * registered with it as they are made.
 */
#include "inventory/inventory_tab.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/db.h"
#include "core/translator.h"
#include "inventory/inventory_style.h"
#include "inventory/logic/stock_list.h"
#include "inventory/purchase_form.h"
#include "inventory/stock_table.h"
#include "products/logic/table_prefs.h"
#include "products_editor/product_editor.h"
#include "ui/caption.h"
#include "ui/custom_tree_table.h"
#include "ui/direct_sync_host.h"
#include "ui/elided_label.h"
#include "ui/fonts.h"
#include "ui/page_frame.h"
#include "ui/tab_sides.h"

namespace pos::inventory {

// allowed_ is worked out from the member user_, since the parameter has been moved from by then.
// Members are initialised in the order the class declares them, so user_ must stay declared before
// allowed_.
InventoryTab::InventoryTab(QWidget* parent, std::function<void()> refresh_callback,
                           std::optional<UserData> user, CloudSyncManager* cloud_manager)
    : QWidget(parent),
      refresh_callback_(std::move(refresh_callback)),
      user_(std::move(user)),
      cloud_manager_(cloud_manager),
      is_ltr_(pos::is_ltr()),
      allowed_(may_open(user_)) {
  set_page_background(this, "inventory_tab");
  _init_live_scaling(1366);
  if (allowed_) {
    create_widgets();
  } else {
    show_refusal();
  }
}

// Without a logged-in user the answer is no; otherwise an administrator or a holder of the
// "inventory" permission may enter.
bool InventoryTab::may_open(const std::optional<UserData>& user) {
  return user && (user->is_admin() || user->has_permission(QStringLiteral("inventory")));
}

void InventoryTab::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The page guards itself, whichever way it was reached.
  if (!may_open(user_)) show_refusal();
}

// Works in one direction: nothing here shows the content again. The notice is added once, so a
// page refused in the constructor returns early when showEvent calls this again. content_ is still
// null in that first case, as create_widgets never ran.
void InventoryTab::show_refusal() {
  allowed_ = false;
  if (refusal_) return;
  if (content_) content_->hide();
  refusal_ = add_refusal_notice(this);
}

void InventoryTab::create_widgets() {
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  // Everything visible sits in this one widget, so show_refusal can hide the page with a single
  // call.
  content_ = new QWidget(this);
  page->addWidget(content_);
  auto* layout = new QVBoxLayout(content_);
  layout->setContentsMargins(20, 12, 20, 12);
  layout->setSpacing(8);

  const ComponentScaling scale = scale_registrar(35, 11, 12);
  QHBoxLayout* header = start_row(is_ltr_, 10);
  // The title gives way to the buttons on a narrow window, so the page's least width never
  // holds a window at the size a larger scale gave it.
  auto* title = new ElidedLabel(_(QStringLiteral("inv_tab_title")), 1, content_);
  title->setFont(cairo_font(20, true));
  title->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter |
                      (is_ltr_ ? Qt::AlignLeft : Qt::AlignRight));
  title->setObjectName(QStringLiteral("header_title_lbl"));
  // Registered directly and not through scaled(), so the title's width limits do not follow its
  // font and it can still be squeezed.
  _register_scale(title, std::nullopt, std::nullopt, 20, QStringLiteral("Cairo"), true);
  add_category_btn_ =
      button(content_, "add_category_btn", _(QStringLiteral("inv_add_category_btn")), kSuccessColor,
             ColorPair("#27ae60"));
  manage_categories_btn_ =
      button(content_, "manage_categories_btn", _(QStringLiteral("inv_manage_categories_btn")),
             ColorPair("#2c3e50"), ColorPair("#34495e"));
  add_product_btn_ = button(content_, "add_product_btn", _(QStringLiteral("inv_add_product_btn")),
                            kPrimaryColor, ColorPair("#5f0dc7"));
  // The buttons keep their order from the left in both directions; only their box moves to
  // the end side.
  QHBoxLayout* buttons = start_row(true, 10);
  for (QPushButton* b : {add_category_btn_, manage_categories_btn_, add_product_btn_}) {
    buttons->addWidget(b);
    // 36 and 12 repeat the height and default font size that button() used. They have to agree,
    // since the width filter divides by this font size.
    scaled(scale.widget, b, 36, 12, true);
  }
  // Stretch 1 gives the title the spare width, which pushes the buttons to the end side.
  header->addWidget(title, 1);
  header->addLayout(buttons);
  layout->addLayout(header);
  // An exception must not travel back through Qt's event loop, so each click handler runs inside
  // run_guarded, which prints the given name on failure.
  connect(add_category_btn_, &QPushButton::clicked, this,
          [this] { run_guarded("add_category_dialog", [this] { add_category_dialog(); }); });
  connect(add_product_btn_, &QPushButton::clicked, this,
          [this] { run_guarded("add_new_product_window", [this] { add_new_product_window(); }); });
  connect(manage_categories_btn_, &QPushButton::clicked, this, [this] {
    run_guarded("manage_categories_window", [this] { manage_categories_window(); });
  });

  tab_view_ = new QTabWidget(content_);
  tab_view_->setObjectName(QStringLiteral("tab_view"));
  tab_view_->setFont(cairo_font(12, true));
  tab_view_->setDocumentMode(true);
  form_ = new PurchaseForm(tab_view_, is_ltr_, user_, scale);
  stock_ = new StockTable(tab_view_, is_ltr_, scale);
  tab_view_->addTab(form_, ui::caption(_(QStringLiteral("inv_tab_purchases"))));
  tab_view_->addTab(stock_, ui::caption(_(QStringLiteral("inv_tab_current_stock"))));
  // The New Purchase tab first from the start side.
  ui::start_tabs_on_reading_side(tab_view_);
  layout->addWidget(tab_view_, 1);
  // Once the sub-tab stands: the store's categories from the cloud service, for its filter.
  DirectSyncHost* host = direct_sync_host(this);
  // Without a sync host the table is handed an empty function, so the call is made either way.
  stock_->pull_categories(host ? host->category_pull() : std::function<bool()>());

  // The stock table is reloaded first, so it is already current when the main window's refresh
  // runs. The callback may be empty and is tested before the call.
  connect(form_, &PurchaseForm::purchase_saved, this, [this] {
    stock_->refresh_inventory_table();
    if (refresh_callback_) refresh_callback_();
  });
}

void InventoryTab::add_new_product_window() {
  // Built afresh at every press, so changes made elsewhere since are offered.
  products::CategoryMaps maps = products::category_maps(translator().current_language());
  // Held in members because the dialog is given their addresses; locals would dangle if it
  // outlived this call. Each press overwrites the same two maps.
  cat_display_to_id_ = std::move(maps.display_to_id);
  cat_id_to_display_ = std::move(maps.id_to_display);
  // The saved callback captures this guarded pointer instead of the page. If the table has been
  // destroyed by the time a product is saved, the pointer is null and the refresh is skipped.
  QPointer<StockTable> stock = stock_;
  open_add_product_dialog(
      this, PageColors{}, is_ltr_, is_ltr_ ? QStringLiteral("left") : QStringLiteral("right"),
      is_ltr_ ? QStringLiteral("w") : QStringLiteral("e"), user_, &cat_display_to_id_,
      &cat_id_to_display_,
      [stock] {
        if (stock)
          run_guarded("refresh_inventory_table", [&] { stock->refresh_inventory_table(); });
      },
      {}, std::nullopt, cloud_manager_);
}

}  // namespace pos::inventory
