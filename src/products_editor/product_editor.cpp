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
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <exception>

#include "core/format.h"
#include "core/translator.h"
#include "products_editor/catalogue_lookup.h"
#include "products_editor/product_display_tab.h"
#include "products_editor/product_names_tab.h"
#include "products_editor/product_prices_tab.h"
#include "products_editor/product_unit_block.h"
#include "ui/fonts.h"
#include "ui/message_box.h"

namespace pos {

ProductEditorDialog::ProductEditorDialog(const Args& args, const QString& title,
                                         std::optional<db::Row> full_data)
    : ModalWindow(args.parent, title, 700, 850),
      args_(args),
      rows_(args.side_start == QLatin1String("right"), args.anchor_start == QLatin1String("e")),
      full_data_(std::move(full_data)) {
  current_lang_ = translator().current_language();
  for (const char* code : {"ar", "en", "fr"})
    if (current_lang_ != QLatin1String(code)) other_langs_ << QString::fromLatin1(code);
  if (full_data_) {
    original_barcode_ = loaded_text("barcode");
    edit_target_ = products::edit_target_from_row(*full_data_, current_lang_);
  }

  auto* outer = new QFrame(this);
  outer->setStyleSheet(QStringLiteral("background: transparent;"));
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
  scroll->setWidget(body);

  tab_view = new QTabWidget(body);
  tab_view->setObjectName(QStringLiteral("tab_view"));
  tab_view->setMinimumHeight(580);
  tab_view->tabBar()->setFont(cairo_font(14, true));
  tab_view->setStyleSheet(
      QStringLiteral(
          "QTabWidget::pane { background: #f0f2f5; border-radius: 10px; }"
          "QTabBar::tab { background: #e2e6ea; color: %1; border-radius: 10px; padding: 6px 14px; }"
          "QTabBar::tab:hover:!selected { background: #d1d5db; }"
          "QTabBar::tab:selected { background: #720eec; color: white; }")
          .arg(resolve_color(ColorPair("#333333", "#ecf0f1"))));
  body_layout->addSpacing(10);
  body_layout->addWidget(tab_view);
  body_layout->addSpacing(10);

  build_tabs();
  // The tab order is the same in every language.
  tab_view->addTab(prices_, _("pt_tab_prices"));
  tab_view->addTab(unit_tab, _("pt_tab_unit"));
  tab_view->addTab(display_, _("pt_tab_sync"));
  tab_view->addTab(names_, _("pt_tab_languages"));

  lookup_ = new CatalogueLookup(this, args_.cloud_manager, current_lang_, original_barcode_);
  connect(lookup_, &CatalogueLookup::found, this, &ProductEditorDialog::apply_catalog_result);
  // Not when the barcode loses the keyboard because the form is closing.
  connect(prices_, &ProductPricesTab::barcode_left, this, [this] {
    if (winfo_exists()) lookup_barcode_in_shared_catalog(false);
  });
  if (is_editing())
    QTimer::singleShot(400, this, [this] { lookup_barcode_in_shared_catalog(true); });

  // The buttons stay under the scrolling form, in view on a low screen too.
  actions_frame = new QWidget(outer);
  actions_frame->setObjectName(QStringLiteral("actions_frame"));
  outer_layout->addWidget(actions_frame);
  build_actions();
  body_layout->addStretch(1);

  // 700 px wide, or as wide as the form's longest line needs (a translation).
  const QMargins outside = outer_layout->contentsMargins();
  widen_to(body->minimumSizeHint().width() + scroll->verticalScrollBar()->sizeHint().width() +
           2 * scroll->frameWidth() + outside.left() + outside.right());

  update_carton_quantities();
  QTimer::singleShot(100, this, [this] { update_carton_quantities(); });
  connect(prices_, &ProductPricesTab::quantities_edited, this,
          [this] { update_carton_quantities(); });
  tab_view->setCurrentIndex(0);
  // The cashier starts at the barcode (a scan); the page gets its field back on closing.
  focus_before_ = root() ? root()->focusWidget() : nullptr;
  // Once the new widgets are shown (they show from the event loop).
  QTimer::singleShot(0, this, [this] {
    if (winfo_exists()) show_field(entry(QStringLiteral("barcode_ent")));
  });
}

void ProductEditorDialog::close_modal() {
  const bool was_open = winfo_exists();
  ModalWindow::close_modal();
  if (was_open && focus_before_) focus_before_->setFocus(Qt::OtherFocusReason);
}

void ProductEditorDialog::show_field(QWidget* field) {
  if (!field) return;
  for (int i = 0; i < tab_view->count(); ++i)
    if (tab_view->widget(i)->isAncestorOf(field)) tab_view->setCurrentIndex(i);
  field->setFocus(Qt::OtherFocusReason);
}

namespace {

template <typename T>
T* named_part(const QObject* root, const QString& name) {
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
QWidget* ProductEditorDialog::part(const QString& name) const {
  return named_part<QWidget>(this, name);
}
QComboBox* ProductEditorDialog::category_combo() const { return prices_->category_combo(); }
QLineEdit* ProductEditorDialog::other_name_entry(const QString& lang) const {
  return names_->name_entry(lang);
}

QVariant ProductEditorDialog::loaded(const QString& column) const {
  if (!full_data_ || !full_data_->has(column)) return {};
  return (*full_data_)[column];
}

QString ProductEditorDialog::loaded_text(const QString& column) const {
  const QVariant v = loaded(column);
  return v.isNull() ? QString() : v.toString();
}

QString ProductEditorDialog::loaded_amount(const QString& column) const {
  return format_amount_plain(loaded(column));
}

bool ProductEditorDialog::loaded_flag(const QString& column, bool default_value) const {
  if (!full_data_) return default_value;
  const QVariant v = loaded(column);
  return !v.isNull() && v.toDouble() != 0;
}

products::ProductForm ProductEditorDialog::form_at_open() const {
  const auto name_of = [this](const QString& code) -> QString {
    if (code == QLatin1String("ar")) {
      if (is_editing()) return loaded_text("name");
      return args_.prefill ? args_.prefill->value("name").toString() : QString();
    }
    return is_editing() ? loaded_text(code == QLatin1String("en") ? "name_en" : "name_fr")
                        : QString();
  };
  const auto amount = [this](const char* column) {
    return is_editing() ? loaded_amount(column) : QStringLiteral("0");
  };
  products::ProductForm f;
  f.language = current_lang_;
  f.barcode = is_editing() ? loaded_text("barcode") : QString();
  f.name = name_of(current_lang_);
  for (const QString& code : other_langs_) f.other_names.insert(code, name_of(code));
  f.cost = amount("cost");
  f.price_special = amount("price_special");
  f.price_wholesale = amount("price_wholesale");
  f.price_semi_wholesale = amount("price_semi_wholesale");
  f.price = amount("price");
  f.stock = amount("stock");
  f.min_stock = is_editing() && !loaded("min_stock").isNull() ? loaded_amount("min_stock")
                                                              : QStringLiteral("5");
  f.image_path = is_editing()                ? loaded_text("image_path")
                 : args_.prefill.has_value() ? args_.prefill->value("image_path").toString()
                                             : QString();
  f.location = loaded_text("location");
  f.is_pinned = loaded_flag("is_pinned", false);
  f.is_raw_material = loaded_flag("is_raw_material", false);
  f.show_on_website = loaded_flag("show_on_website", true);
  f.show_price_on_website = loaded_flag("show_price_on_website", true);
  f.is_discounted = loaded_flag("is_discounted", false);
  f.discounted_price = amount("discounted_price");
  f.carton_is_discounted = loaded_flag("carton_is_discounted", false);
  f.carton_discounted_price = amount("carton_discounted_price");
  f.expiry_date = loaded_text("expiry_date");
  f.show_expiry_on_website = loaded_flag("show_expiry_on_website", false);
  f.unit_en = loaded_text("unit_en");
  f.unit_fr = loaded_text("unit_fr");
  return f;
}

void ProductEditorDialog::build_tabs() {
  const products::ProductForm start = form_at_open();
  auto* host = dynamic_cast<CategoryDialogHost*>(args_.parent);
  prices_ =
      new ProductPricesTab(rows_, start, host != nullptr, [this] { return pick_image_path(); });
  // The host's own category form; the new category is listed and chosen once committed.
  connect(prices_, &ProductPricesTab::add_category_clicked, this, [this] {
    QPointer<ProductEditorDialog> self(this);
    dynamic_cast<CategoryDialogHost*>(args_.parent)->add_category_dialog([self] {
      if (self) self->_after_added();
    });
  });
  show_stored_category();
  build_unit_tab();

  ProductDisplayTab::Prices prices;
  prices.retail = [this] { return prices_->retail_price(); };
  prices.unit_name = [this] { return unit_block_->unit_name(); };
  prices.unit_retail = [this] { return unit_block_->retail_price(); };
  display_ = new ProductDisplayTab(
      rows_, start, is_editing() ? unit_block_->name_at_open() : QStringLiteral("قطعة"),
      std::move(prices));
  names_ = new ProductNamesTab(rows_, other_langs_, start);
}

ProductEditorDialog* open_add_product_dialog(
    QWidget* parent, const QVariantMap& colors, bool is_ltr, const QString& side_start,
    const QString& anchor_start, const std::optional<UserData>& user_data,
    products::CategoryDisplayMap* cat_display_to_id,
    products::CategoryIdMap* cat_id_to_display_cache, std::function<void()> on_saved,
    const QVariantList& product_data, const std::optional<QVariantMap>& prefill,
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
  args.product_data = product_data;
  args.prefill = product_data.isEmpty() ? prefill : std::nullopt;
  args.cloud_manager = cloud_manager;

  QWidget* owner = parent ? parent->window() : nullptr;
  const bool editing = !product_data.isEmpty();
  const QString list_name = product_data.size() > 7 ? product_data.at(7).toString() : QString();
  std::optional<db::Row> full_data;
  if (editing) {
    const QString barcode = product_data.size() > 8 ? product_data.at(8).toString() : QString();
    try {
      full_data = products::load_product_for_edit(barcode);
    } catch (const std::exception& e) {
      // Nothing is open yet: say why and open nothing.
      std::fprintf(stderr, "[open_add_product_dialog] %s\n", e.what());
      show_error(owner, _("error"), QString::fromUtf8(e.what()));
      return nullptr;
    }
    if (!full_data) {
      show_error(owner, _("error"), _("pt_product_not_found_refresh", {list_name}));
      if (args.on_saved) args.on_saved();
      return nullptr;
    }
  }
  const QString title =
      editing ? _("pt_edit_product_title", {list_name}) : _("inv_add_product_title");
  return new ProductEditorDialog(args, title, std::move(full_data));
}

}  // namespace pos
