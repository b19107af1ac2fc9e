/*
 * Builds the manufacturing page for a user who may open it, and a refusal notice for one who may
 * not. The header and the two sub-tab buttons stay, while switch_subtab empties content_frame_ and
 * builds the chosen sub-tab anew. The recipes are read into recipe_map_ and pushed from there into
 * the production form, both when that form is built and after a production or a change in the
 * recipe manager. The sub-tab pointers are empty while their sub-tab is not shown, so code that
 * uses them has to test them first.
 */
#include "manufacturing/manufacturing_tab.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/translator.h"
#include "manufacturing/materials_view.h"
#include "manufacturing/production_form.h"
#include "manufacturing/recipe_dialogs.h"
#include "platform/print_printers.h"
#include "ui/caption.h"
#include "ui/colors.h"
#include "ui/direct_sync_host.h"
#include "ui/fonts.h"
#include "ui/page_frame.h"
#include "ui/widget_style.h"

namespace pos::manufacturing {

namespace {

// The keys give the order of the buttons, the argument of switch_subtab and the start of the
// object names, as in "orders_tab_btn".
const QStringList kSubtabs = {QStringLiteral("orders"), QStringLiteral("materials")};

}  // namespace

ManufacturingTab::ManufacturingTab(QWidget* parent, std::function<void()> refresh_callback,
                                   const UserData& user)
    : QWidget(parent),
      refresh_callback_(std::move(refresh_callback)),
      user_(user),
      allowed_(may_open(user)),
      is_ltr_(pos::is_ltr()),
      printers_([]() -> platform::PrinterSystem& { return platform::system_printers(); }) {
  // The name is filled in before any widgets are built, because the materials view and the recipe
  // manager are given user_.full_name.
  if (user_.full_name.isEmpty()) user_.full_name = QString::fromUtf8(kDefaultUserName);
  set_page_background(this, "manufacturing_tab");
  _init_live_scaling(1366);
  if (allowed_) {
    create_widgets();
  } else {
    show_refusal();
  }
}

bool ManufacturingTab::may_open(const UserData& user) {
  return user.is_admin() || user.has_permission(QStringLiteral("manufacturing"));
}

void ManufacturingTab::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The page guards itself, whichever way it was reached.
  if (!may_open(user_)) show_refusal();
}

// Both the constructor and showEvent can come here; the test of refusal_ keeps it to one notice.
// After a refusal in the constructor there is no content_frame_ to hide. Clearing allowed_ also
// makes switch_subtab return at once, which matters because its content frame may not exist.
void ManufacturingTab::show_refusal() {
  allowed_ = false;
  if (refusal_) return;
  if (content_frame_) content_frame_->hide();
  refusal_ = add_refusal_notice(this);
}

ProductionOrderForm* ManufacturingTab::orders_form() const { return orders_; }

void ManufacturingTab::set_printers(std::function<platform::PrinterSystem&()> printers) {
  printers_ = std::move(printers);
}

void ManufacturingTab::create_widgets() {
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);

  auto* header = new QHBoxLayout;
  header->setContentsMargins(20, 20, 20, 5);
  auto* title = new QLabel(_(QStringLiteral("mfg_title")), this);
  title->setFont(cairo_font(24, true));
  _register_scale(title, std::nullopt, std::nullopt, 24, QStringLiteral("Cairo"), true);
  manage_btn_ = new QPushButton(ui::caption(_(QStringLiteral("mfg_manage_recipes_btn"))), this);
  manage_btn_->setObjectName(QStringLiteral("manage_recipes_btn"));
  manage_btn_->setFont(cairo_font(13, true));
  // The width follows the measured caption, so a longer translation still fits on the button.
  manage_btn_->setMinimumWidth(manage_btn_->fontMetrics().horizontalAdvance(manage_btn_->text()) +
                               30);
  ui_style::style_button(manage_btn_, ColorPair("#2c3e50"), ColorPair("#34495e"));
  ui_style::hold_height(manage_btn_, 38);
  _register_scale(manage_btn_, 38, std::nullopt, 13, QStringLiteral("Cairo"), true);
  connect(manage_btn_, &QPushButton::clicked, this, &ManufacturingTab::open_manage_recipes);
  if (is_ltr_) {
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(manage_btn_);
  } else {
    header->addWidget(manage_btn_);
    header->addStretch(1);
    header->addWidget(title);
  }
  page->addLayout(header);

  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(20, 5, 20, 10);
  bar->setSpacing(10);
  QList<QPushButton*> buttons;
  for (const QString& key : kSubtabs) {
    auto* b = new QPushButton(
        ui::caption(_(key == QLatin1String("orders") ? QStringLiteral("mfg_tab_orders")
                                                     : QStringLiteral("mfg_raw_materials_label"))),
        this);
    b->setObjectName(key + QStringLiteral("_tab_btn"));
    b->setFont(cairo_font(14));
    ui_style::hold_height(b, 38);
    // A caption 100 pixels wide stays at the minimum of 150, one of 140 pixels gets 164.
    b->setMinimumWidth(std::max(150, b->fontMetrics().horizontalAdvance(b->text()) + 24));
    _register_scale(b, 38, std::nullopt, 14);
    connect(b, &QPushButton::clicked, this, [this, key] { switch_subtab(key); });
    subtab_buttons_.insert(key, b);
    buttons << b;
  }
  // The mirroring is done through the order of adding: right to left takes a stretch and then the
  // buttons reversed, left to right the buttons in the order of kSubtabs and then the stretch.
  if (!is_ltr_) std::reverse(buttons.begin(), buttons.end());
  if (!is_ltr_) bar->addStretch(1);
  for (QPushButton* b : buttons) bar->addWidget(b);
  if (is_ltr_) bar->addStretch(1);
  page->addLayout(bar);

  content_frame_ = new QWidget(this);
  content_frame_->setObjectName(QStringLiteral("content_frame"));
  content_layout_ = new QVBoxLayout(content_frame_);
  content_layout_->setContentsMargins(20, 0, 20, 10);
  page->addWidget(content_frame_, 1);
  // Has to come last, since it restyles the buttons and fills the frame made above.
  switch_subtab(active_subtab_);
}

// Choosing the sub-tab already shown rebuilds it too, so whatever was typed there is lost. A key
// other than "orders" leads to the materials.
void ManufacturingTab::switch_subtab(const QString& key) {
  if (!allowed_) return;
  for (auto it = subtab_buttons_.cbegin(); it != subtab_buttons_.cend(); ++it) {
    const bool active = it.key() == key;
    ui_style::style_button(
        it.value(), active ? ColorPair(kAccentColor) : ColorPair("#ffffff", "#242424"),
        ColorPair("#ecf0f1"), active ? ColorPair("#ffffff") : ColorPair("#2c3e50", "#ecf0f1"), 8);
    it.value()->setProperty("active", active);
  }
  // deleteLater removes a widget only once control is back in the event loop, so the old sub-tab
  // is hidden first and does not show beside the new one.
  for (QWidget* child : content_frame_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    child->hide();
    child->deleteLater();
  }
  // The old widgets still exist at this point, so the pointers would not be empty by themselves
  // yet, and load_recipes could fill a form that is on its way out.
  orders_ = nullptr;
  materials_ = nullptr;
  active_subtab_ = key;
  if (key == QLatin1String("orders"))
    build_orders_subtab();
  else
    build_materials_subtab();
}

void ManufacturingTab::build_orders_subtab() {
  const ComponentScaling scale = scale_registrar(32, 11, 12);
  // The lambda looks up printers_ at each call, so set_printers also reaches a form that is
  // already built.
  orders_ = new ProductionOrderForm(
      content_frame_, is_ltr_, user_, [this]() -> platform::PrinterSystem& { return printers_(); },
      scale);
  content_layout_->addWidget(orders_);
  orders_->show();
  connect(orders_, &ProductionOrderForm::production_done, this, [this] {
    load_recipes();
    nudge_direct_sync(this);
    if (refresh_callback_) {
      // Qt does not support exceptions that leave a slot, so whatever the callback throws ends
      // here.
      try {
        refresh_callback_();
      } catch (...) {
      }
    }
  });
  load_recipes();
  orders_->load_production_orders();
}

void ManufacturingTab::build_materials_subtab() {
  materials_ =
      new MaterialsView(content_frame_, is_ltr_, user_.full_name, scale_registrar(36, 11, 12));
  content_layout_->addWidget(materials_);
  materials_->show();
}

MaterialsView* ManufacturingTab::materials_view() const { return materials_; }
RecipeManagerDialog* ManufacturingTab::recipe_manager() const { return manager_; }

void ManufacturingTab::open_manage_recipes() {
  // The dialog's callback may run when this page is already gone; the guarded pointer then turns
  // it into a no-op.
  const QPointer<ManufacturingTab> self(this);
  manager_ = new RecipeManagerDialog(this, is_ltr_, user_.full_name, [self] {
    if (self) self->load_recipes();
  });
}

void ManufacturingTab::load_recipes() {
  try {
    auto conn = connect_db();
    recipe_map_ = load_recipe_choices(conn, translator().current_language());
  } catch (const std::exception& e) {
    fprintf(stderr, "Error loading recipes: %s\n", e.what());
    // After a failed read the form gets an empty list and not the recipes of an earlier read.
    recipe_map_.clear();
  }
  // Without the production form (the materials sub-tab is shown) only the map is refreshed.
  if (orders_) orders_->set_recipes(recipe_map_);
}

}  // namespace pos::manufacturing
