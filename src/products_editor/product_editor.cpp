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
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <exception>

#include "core/format.h"
#include "core/translator.h"
#include "products_editor/catalogue_lookup.h"
#include "ui/fonts.h"
#include "ui/message_box.h"

namespace pos {

QPixmap _get_product_dialog_icon(const QString& name) {
  // Shared by every editor for the life of the process; failures are remembered too.
  static QHash<QString, QPixmap> _product_dialog_icon_cache;
  const auto it = _product_dialog_icon_cache.constFind(name);
  if (it != _product_dialog_icon_cache.constEnd()) return *it;
  QPixmap icon;
  const QString path =
      QDir(get_app_base_dir())
          .filePath(QStringLiteral("assets/nav_icons/") + name + QStringLiteral(".png"));
  QPixmap loaded;
  if (loaded.load(path))
    icon = loaded.scaled(18, 18, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  _product_dialog_icon_cache.insert(name, icon);
  return icon;
}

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

  // The tab order is the same in every language.
  const auto make_tab = [this](const char* key) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    tab_view->addTab(page, _(key));
    return page;
  };
  prices_tab = make_tab("pt_tab_prices");
  unit_tab = make_tab("pt_tab_unit");
  sync_tab = make_tab("pt_tab_sync");
  lang_tab = make_tab("pt_tab_languages");

  build_prices_and_languages();
  build_unit_tab();
  build_category_image_location();

  lookup_ = new CatalogueLookup(this, args_.cloud_manager, current_lang_, original_barcode_);
  connect(lookup_, &CatalogueLookup::found, this, &ProductEditorDialog::apply_catalog_result);
  barcode_ent->installEventFilter(this);
  if (is_editing())
    QTimer::singleShot(400, this, [this] { lookup_barcode_in_shared_catalog(true); });

  build_sync_tab();
  apply_field_visibility();

  actions_frame = new QWidget(body);
  body_layout->addWidget(actions_frame);
  build_actions();
  body_layout->addStretch(1);

  for (QWidget* tab : {prices_tab, unit_tab, sync_tab, lang_tab})
    static_cast<QVBoxLayout*>(tab->layout())->addStretch(1);

  update_carton_quantities();
  QTimer::singleShot(100, this, [this] { update_carton_quantities(); });
  for (QLineEdit* e : {stock_ent, min_stock_ent})
    connect(e, &QLineEdit::textEdited, this, [this] { update_carton_quantities(); });
  tab_view->setCurrentIndex(0);
  name_parts();
}

void ProductEditorDialog::name_parts() {
  const std::pair<QObject*, const char*> parts[] = {
      {tab_view, "tab_view"},
      {prices_tab, "prices_tab"},
      {unit_tab, "unit_tab"},
      {sync_tab, "sync_tab"},
      {lang_tab, "lang_tab"},
      {barcode_ent, "barcode_ent"},
      {name_ent, "name_ent"},
      {cost_ent, "cost_ent"},
      {price_special_ent, "price_special_ent"},
      {price_wholesale_ent, "price_wholesale_ent"},
      {price_semi_wholesale_ent, "price_semi_wholesale_ent"},
      {price_retail_ent, "price_retail_ent"},
      {stock_ent, "stock_ent"},
      {min_stock_ent, "min_stock_ent"},
      {cat_combo, "cat_combo"},
      {add_category_btn, "add_category_btn"},
      {location_ent, "location_ent"},
      {is_pinned_var, "is_pinned_var"},
      {is_raw_material_var, "is_raw_material_var"},
      {show_on_website_var, "show_on_website_var"},
      {show_price_on_website_var, "show_price_on_website_var"},
      {is_discounted_var, "is_discounted_var"},
      {is_carton_discounted_var, "is_carton_discounted_var"},
      {show_expiry_var, "show_expiry_var"},
      {discount_price_ent, "discount_price_ent"},
      {carton_discount_price_ent, "carton_discount_price_ent"},
      {discount_details_frame, "discount_details_frame"},
      {carton_discount_details_frame, "carton_discount_details_frame"},
      {old_price_label, "old_price_label"},
      {carton_old_price_label, "carton_old_price_label"},
      {expiry_date_ent, "expiry_date_ent"},
      {expiry_row, "expiry_row"},
      {show_expiry_row, "show_expiry_row"},
      {unit_en_ent, "unit_en_ent"},
      {unit_fr_ent, "unit_fr_ent"},
      {actions_frame, "actions_frame"},
      {save_btn, "save_btn"},
      {delete_btn, "delete_btn"},
      {cancel_btn, "cancel_btn"},
  };
  for (const auto& [object, name] : parts)
    if (object) object->setObjectName(QString::fromLatin1(name));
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

void ProductEditorDialog::build_prices_and_languages() {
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

  barcode_ent =
      rows_.create_input(prices_tab, _("pt_barcode"), is_editing() ? loaded_text("barcode") : "");
  name_ent = rows_.create_input(prices_tab, _("inv_col_product_name"), name_of(current_lang_));
  cost_ent = rows_.create_input(prices_tab, _("pt_product_cost"), amount("cost"));
  price_special_ent =
      rows_.create_input(prices_tab, _("pt_special_price"), amount("price_special"));
  price_wholesale_ent =
      rows_.create_input(prices_tab, _("pt_wholesale_price"), amount("price_wholesale"));
  price_semi_wholesale_ent =
      rows_.create_input(prices_tab, _("pt_semi_wholesale_price"), amount("price_semi_wholesale"));
  price_retail_ent = rows_.create_input(prices_tab, _("pt_retail_price"), amount("price"));
  stock_ent = rows_.create_input(prices_tab, _("pt_available_qty"), amount("stock"));
  min_stock_ent = rows_.create_input(
      prices_tab, _("pt_min_qty"),
      is_editing() && !loaded("min_stock").isNull() ? loaded_amount("min_stock") : "5");

  const QHash<QString, const char*> name_keys = {
      {"ar", "name_ar_product"}, {"en", "name_en_product"}, {"fr", "name_fr_product"}};
  for (const QString& code : other_langs_)
    name_lang_ents.insert(code,
                          rows_.create_input(lang_tab, _(name_keys.value(code)), name_of(code)));
  auto* lang_layout = static_cast<QVBoxLayout*>(lang_tab->layout());
  lang_layout->addSpacing(10);
  auto* sep_box = new QWidget(lang_tab);
  auto* sep_layout = new QHBoxLayout(sep_box);
  sep_layout->setContentsMargins(20, 10, 20, 10);
  auto* sep = new QFrame(sep_box);
  sep->setFixedHeight(2);
  sep->setStyleSheet(QStringLiteral("background: gray;"));
  sep_layout->addWidget(sep);
  lang_layout->addWidget(sep_box);
  unit_en_ent = rows_.create_input(lang_tab, _("unit_en_name"), loaded_text("unit_en"));
  unit_fr_ent = rows_.create_input(lang_tab, _("unit_fr_name"), loaded_text("unit_fr"));
}

bool ProductEditorDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == barcode_ent && event->type() == QEvent::FocusOut)
    lookup_barcode_in_shared_catalog(false);
  return ModalWindow::eventFilter(watched, event);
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
