/*
 * Assembles the product form and opens it for a new or a stored product. open_add_product_dialog()
 * loads the stored product first and makes no window if that fails; the constructor then turns it
 * into a ProductForm, from which the tabs take their starting values. Whether stored_ holds a
 * product is what tells editing from adding throughout. The tabs don't know one another: the
 * dialog joins them with signals and callbacks, so the order in which it creates them matters.
 */
#include "products_editor/product_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <exception>

#include "core/format.h"
#include "core/safe_after.h"
#include "core/translator.h"
#include "products_editor/catalogue_lookup.h"
#include "products_editor/product_display_tab.h"
#include "products_editor/product_names_tab.h"
#include "products_editor/product_prices_tab.h"
#include "products_editor/product_unit_block.h"
#include "ui/caption.h"
#include "ui/focus_return.h"
#include "ui/fonts.h"
#include "ui/message_box.h"
#include "ui/tab_sides.h"
#include "ui/themed_style.h"

namespace pos {

namespace {

// The tabs keep one height whichever is shown: 580 px, or what the tallest page needs, so a
// page's fields are never squeezed under the height they ask for.
class FormTabs final : public QTabWidget {
 public:
  using QTabWidget::QTabWidget;
  // The inherited height is kept when it is larger: a hint of 520 becomes 580, while 640 stays
  // 640. The width is not touched.
  QSize minimumSizeHint() const override {
    QSize least = QTabWidget::minimumSizeHint();
    least.setHeight(std::max(least.height(), 580));
    return least;
  }
};

}  // namespace

// Builds the window from the outside in: frame, scroll area, tabs, then the catalogue lookup and
// the buttons. The width is worked out only after the pages are in, and the keyboard is placed
// last.
ProductEditorDialog::ProductEditorDialog(const Args& args, const QString& title,
                                         std::optional<products::StoredProduct> stored)
    : ModalWindow(args.parent, title, 700, 850),
      args_(args),
      rows_(args.side_start == QLatin1String("right"), args.anchor_start == QLatin1String("e")),
      stored_(std::move(stored)) {
  // The interface's language has its name on the main form and the other two go to the names tab:
  // with "fr", other_langs_ becomes "ar", "en".
  current_lang_ = translator().current_language();
  for (const char* code : {"ar", "en", "fr"})
    if (current_lang_ != QLatin1String(code)) other_langs_ << QString::fromLatin1(code);
  // For a new product both values stay unset, which differs from a stored product whose barcode is
  // an empty string. They are read from the member, as the parameter has already been moved from.
  if (stored_) {
    original_barcode_ = stored_->barcode;
    edit_target_ = products::edit_target_of(*stored_, current_lang_);
  }

  auto* outer = new QFrame(this);
  // The form shows the card beneath it; a drop-down's list, a window of its own, keeps a
  // ground of its own mode (see-through it comes out black).
  set_themed_style(outer,
                   QStringLiteral("* { background: transparent; } QComboBox QAbstractItemView, "
                                  "QComboBoxPrivateContainer { background: %1; color: %2; }"),
                   {ColorPair("white", "#2b2b2b"), ColorPair("#2c3e50", "#ecf0f1")});
  auto* outer_layout = new QVBoxLayout(outer);
  outer_layout->setContentsMargins(20, 5, 20, 20);
  content_layout()->addWidget(outer, 1);

  auto* scroll = new QScrollArea(outer);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setMinimumSize(0, 0);
  scroll->resize(650, 750);
  outer_layout->addWidget(scroll, 1);
  auto* body = new QWidget;
  auto* body_layout = new QVBoxLayout(body);
  body_layout->setContentsMargins(0, 0, 0, 0);
  // The body has its layout by now, as QScrollArea needs in order to size it, and from here on the
  // scroll area owns it.
  scroll->setWidget(body);

  tab_view = new FormTabs(body);
  tab_view->setObjectName(QStringLiteral("tab_view"));
  tab_view->tabBar()->setFont(cairo_font(14, true));
  // The pane and the tabs in both modes: light ones under the dark mode's light texts left the
  // form unreadable.
  set_themed_style(
      tab_view,
      QStringLiteral(
          "QTabWidget::pane { background: %2; border-radius: 10px; }"
          "QTabBar::tab { background: %3; color: %1; border-radius: 10px; padding: 6px 14px; }"
          "QTabBar::tab:hover:!selected { background: %4; }"
          "QTabBar::tab:selected { background: #720eec; color: white; }"),
      {ColorPair("#333333", "#ecf0f1"), ColorPair("#f0f2f5", "#1a1a1a"),
       ColorPair("#e2e6ea", "#2b2b2b"), ColorPair("#d1d5db", "#3b3b3b")});
  body_layout->addSpacing(10);
  body_layout->addWidget(tab_view);
  body_layout->addSpacing(10);

  // Creates the pages that the next lines add, so it has to come first. Adding a page hands its
  // ownership to the tab widget.
  build_tabs();
  // The tab order is the same in every language.
  tab_view->addTab(prices_, ui::caption(_("pt_tab_prices")));
  tab_view->addTab(unit_tab, ui::caption(_("pt_tab_unit")));
  tab_view->addTab(display_, ui::caption(_("pt_tab_sync")));
  tab_view->addTab(names_, ui::caption(_("pt_tab_languages")));
  ui::start_tabs_on_reading_side(tab_view);

  // The found signal is connected before any lookup can start, so no answer is missed.
  lookup_ = new CatalogueLookup(this, args_.cloud_manager, current_lang_, original_barcode_);
  connect(lookup_, &CatalogueLookup::found, this, &ProductEditorDialog::apply_catalog_result);
  // Not when the barcode loses the keyboard because the form is closing.
  connect(prices_, &ProductPricesTab::barcode_left, this, [this] {
    if (winfo_exists()) lookup_barcode_in_shared_catalog(false);
  });
  // An existing product is looked up once without the user leaving the barcode field, a moment
  // after opening so that the form comes up first.
  if (is_editing()) _safe_after(this, 400, [this] { lookup_barcode_in_shared_catalog(true); });

  // The buttons stay under the scrolling form, in view on a low screen too.
  actions_frame = new QWidget(outer);
  actions_frame->setObjectName(QStringLiteral("actions_frame"));
  outer_layout->addWidget(actions_frame);
  build_actions();
  body_layout->addStretch(1);

  // 700 px wide, or as wide as the form's longest line needs (a translation).
  const QMargins outside = outer_layout->contentsMargins();
  // The body's least width alone is not enough, because the scroll bar and the margins take their
  // share. A body of 720 with a scroll bar of 16, no frame and margins of 20 + 20 needs 776 px.
  widen_to(body->minimumSizeHint().width() + scroll->verticalScrollBar()->sizeHint().width() +
           2 * scroll->frameWidth() + outside.left() + outside.right());

  update_carton_quantities();
  _safe_after(this, 100, [this] { update_carton_quantities(); });
  connect(prices_, &ProductPricesTab::quantities_edited, this,
          [this] { update_carton_quantities(); });
  // The field that had the keyboard must be noted before show_field() moves it, or closing would
  // have nothing on the page to return to.
  tab_view->setCurrentIndex(0);
  // The cashier starts at the barcode (a scan); the page gets its field back on closing.
  focus_before_ = root() ? root()->focusWidget() : nullptr;
  // At once, so a scan's first characters land in it.
  show_field(entry(QStringLiteral("barcode_ent")));
}

// The open state is read before the base class closes the window, since it can't be told
// afterwards. A second call therefore doesn't pull the keyboard back again. focus_before_ is a
// QPointer and turns null if the page's field was destroyed in the meantime.
void ProductEditorDialog::close_modal() {
  const bool was_open = winfo_exists();
  ModalWindow::close_modal();
  if (was_open && focus_before_) ui::return_focus(focus_before_);
}

// The tab is changed first, so the field is on the visible page when it gets the keyboard. A field
// outside the tabs leaves the current tab as it is, and null is ignored.
void ProductEditorDialog::show_field(QWidget* field) {
  if (!field) return;
  for (int i = 0; i < tab_view->count(); ++i)
    if (tab_view->widget(i)->isAncestorOf(field)) tab_view->setCurrentIndex(i);
  ui::return_focus(field);
}

namespace {

// Searches all levels below the root and matches both type and name, so a right name asked for as
// the wrong type gives null.
template <typename T>
T* named_part(const QObject* root, const QString& name) {
  // An empty name is refused here, so it can't match some unrelated widget that has no name of its
  // own.
  return name.isEmpty() ? nullptr : root->findChild<T*>(name);
}

}  // namespace

QLineEdit* ProductEditorDialog::entry(const QString& name) const {
  return named_part<QLineEdit>(this, name);
}
QCheckBox* ProductEditorDialog::option(const QString& name) const {
  return named_part<QCheckBox>(this, name);
}
QPushButton* ProductEditorDialog::button(const QString& name) const {
  return named_part<QPushButton>(this, name);
}
QLabel* ProductEditorDialog::label(const QString& name) const {
  return named_part<QLabel>(this, name);
}
// Accepts a widget of whatever kind, which makes it the way to reach plain frames such as the
// discount details.
QWidget* ProductEditorDialog::part(const QString& name) const {
  return named_part<QWidget>(this, name);
}
QComboBox* ProductEditorDialog::category_combo() const { return prices_->category_combo(); }
QLineEdit* ProductEditorDialog::other_name_entry(const QString& lang) const {
  return names_->name_entry(lang);
}

// The amount is chosen by a pointer to member, so a single function serves each price and
// quantity: &StoredProduct::cost gives the stored cost as plain text, or `fresh` when nothing is
// stored.
QString ProductEditorDialog::stored_amount(double products::StoredProduct::*field,
                                           const QString& fresh) const {
  return stored_ ? format_amount_plain((*stored_).*field) : fresh;
}

// Produces the starting values as the fields show them, with amounts already turned into text. It
// reads only stored_, args_ and the languages, so it can run before the tabs exist.
products::ProductForm ProductEditorDialog::form_at_open() const {
  using products::StoredProduct;
  // A handed-in name counts as the Arabic one. With an English interface it therefore opens in the
  // names tab under "ar", and the main name field starts empty.
  const auto name_of = [this](const QString& code) -> QString {
    if (!stored_) {
      if (code != QLatin1String("ar")) return QString();
      return args_.prefill ? args_.prefill->name : QString();
    }
    if (code == QLatin1String("en")) return stored_->name_en;
    if (code == QLatin1String("fr")) return stored_->name_fr;
    return stored_->name;
  };
  const QString zero = QStringLiteral("0");
  products::ProductForm f;
  f.language = current_lang_;
  f.barcode = stored_ ? stored_->barcode : QString();
  f.name = name_of(current_lang_);
  for (const QString& code : other_langs_) f.other_names.insert(code, name_of(code));
  f.cost = stored_amount(&StoredProduct::cost, zero);
  f.price_special = stored_amount(&StoredProduct::price_special, zero);
  f.price_wholesale = stored_amount(&StoredProduct::price_wholesale, zero);
  f.price_semi_wholesale = stored_amount(&StoredProduct::price_semi_wholesale, zero);
  f.price = stored_amount(&StoredProduct::price, zero);
  f.stock = stored_amount(&StoredProduct::stock, zero);
  // The test asks whether a minimum was stored and not whether it is above zero: a stored 0 shows
  // as 0, and only a missing one falls back to 5.
  f.min_stock = stored_ && stored_->min_stock ? format_amount_plain(*stored_->min_stock)
                                              : QStringLiteral("5");
  f.image_path = stored_         ? stored_->image_path
                 : args_.prefill ? args_.prefill->image_path
                                 : QString();
  // A new product's switches: shown on the website with its price, nothing else on.
  const StoredProduct fresh = [] {
    StoredProduct p;
    p.show_on_website = true;
    p.show_price_on_website = true;
    return p;
  }();
  // Binds to one of the two objects without copying, so both must live until the end of this
  // function.
  const StoredProduct& shown = stored_ ? *stored_ : fresh;
  f.location = shown.location;
  f.is_pinned = shown.is_pinned;
  f.is_raw_material = shown.is_raw_material;
  f.show_on_website = shown.show_on_website;
  f.show_price_on_website = shown.show_price_on_website;
  f.is_discounted = shown.is_discounted;
  f.discounted_price = stored_amount(&StoredProduct::discounted_price, zero);
  f.carton_is_discounted = shown.carton_is_discounted;
  f.carton_discounted_price = stored_amount(&StoredProduct::carton_discounted_price, zero);
  f.expiry_date = shown.expiry_date;
  f.show_expiry_on_website = shown.show_expiry_on_website;
  f.unit_en = shown.unit_en;
  f.unit_fr = shown.unit_fr;
  return f;
}

// The order is fixed. The display tab asks for the unit's name, and possibly for prices, while it
// is being built, so the prices tab and the unit block must be there before it.
void ProductEditorDialog::build_tabs() {
  const products::ProductForm start = form_at_open();
  // A parent that is not a CategoryDialogHost gives null here, and the prices tab is told that no
  // category form is on offer.
  auto* host = dynamic_cast<CategoryDialogHost*>(args_.parent);
  prices_ =
      new ProductPricesTab(rows_, start, host != nullptr, [this] { return pick_image_path(); });
  // The host's own category form; the new category is listed and chosen once committed.
  connect(prices_, &ProductPricesTab::add_category_clicked, this, [this] {
    // The host may call back after this form is gone. The guarded pointer is null by then and the
    // callback does nothing.
    QPointer<ProductEditorDialog> self(this);
    dynamic_cast<CategoryDialogHost*>(args_.parent)->add_category_dialog([self] {
      if (self) self->_after_added();
    });
  });
  show_stored_category();
  build_unit_tab();

  // Each callback reads the other page at the moment it is called, so the discounts show what is
  // typed now and not what the product opened with.
  ProductDisplayTab::Prices prices;
  prices.retail = [this] { return prices_->retail_price(); };
  prices.unit_name = [this] { return unit_block_->unit_name(); };
  prices.unit_retail = [this] { return unit_block_->retail_price(); };
  display_ =
      new ProductDisplayTab(rows_, start, unit_block_->shown_name_at_open(), std::move(prices));
  names_ = new ProductNamesTab(rows_, other_langs_, start);
}

ProductEditorDialog* open_add_product_dialog(QWidget* parent, const PageColors& colors, bool is_ltr,
                                             const QString& side_start, const QString& anchor_start,
                                             const std::optional<UserData>& user_data,
                                             products::CategoryDisplayMap* cat_display_to_id,
                                             products::CategoryIdMap* cat_id_to_display_cache,
                                             std::function<void()> on_saved,
                                             const std::optional<EditedProduct>& product,
                                             const std::optional<ProductPrefill>& prefill,
                                             CloudSyncManager* cloud_manager) {
  ProductEditorDialog::Args args;
  args.parent = parent;
  args.colors = colors;
  args.is_ltr = is_ltr;
  args.side_start = side_start;
  args.anchor_start = anchor_start;
  args.user_data = user_data;
  args.cat_display_to_id = cat_display_to_id;
  args.cat_id_to_display_cache = cat_id_to_display_cache;
  args.on_saved = std::move(on_saved);
  args.product = product;
  // A prefill is meant for a new product only, so it is dropped when there is one to edit.
  args.prefill = product ? std::nullopt : prefill;
  args.cloud_manager = cloud_manager;

  // Messages belong to the whole window and not just to the page inside it. Without a parent they
  // have no owner.
  QWidget* owner = parent ? parent->window() : nullptr;
  const bool editing = product.has_value();
  const QString list_name = product ? product->list_name : QString();
  std::optional<products::StoredProduct> stored;
  if (editing) {
    // The product is read afresh by its barcode, because the list row may be out of date.
    try {
      stored = products::load_product_for_edit(product->barcode);
    } catch (const std::exception& e) {
      // Nothing is open yet: say why and open nothing.
      std::fprintf(stderr, "[open_add_product_dialog] %s\n", e.what());
      show_error(owner, _("error"), QString::fromUtf8(e.what()));
      return nullptr;
    }
    // The row was listed but its product is gone. on_saved runs although nothing was saved, which
    // gives the host its chance to refresh the list.
    if (!stored) {
      show_error(owner, _("error"), _("pt_product_not_found_refresh", {list_name}));
      if (args.on_saved) args.on_saved();
      return nullptr;
    }
  }
  const QString title =
      editing ? _("pt_edit_product_title", {list_name}) : _("inv_add_product_title");
  // An empty `stored` reaches this line only for a new product, as both failures when editing have
  // returned already. The constructor relies on that to choose its mode.
  return new ProductEditorDialog(args, title, std::move(stored));
}

}  // namespace pos
