/*
 * Builds the products page and connects its toolbar, search row, table and dialogs. User actions
 * arrive as signals, many of them relayed through the page's own signals, and those that change
 * the list end in load_data, which hands a query to the table. Permission is checked at
 * construction and again at each show; a page refused at construction has no widgets, so its
 * methods test their pointers for null first. The category maps are shared with the product editor
 * and are rebuilt apart from the rows. Dialogs are tracked by guarded pointers and return the
 * focus to the search field when destroyed.
 */
#include "products/products_list_tab.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>
#include <exception>

#include "cloud/cloud_sync_manager.h"
#include "core/translator.h"
#include "products/advanced_filter_dialog.h"
#include "products/product_image_viewer.h"
#include "products/products_columns_dialog.h"
#include "products/products_export.h"
#include "products/products_import.h"
#include "products/search_row.h"
#include "products_editor/product_editor.h"
#include "ui/caption.h"
#include "ui/custom_tree_table.h"
#include "ui/direct_sync_host.h"
#include "ui/focus_return.h"
#include "ui/fonts.h"
#include "ui/message_box.h"
#include "ui/page_frame.h"
#include "ui/widget_style.h"

namespace pos::products {

namespace {

UserData with_defaults(const UserData& user) {
  if (!user.username.isEmpty() || !user.full_name.isEmpty()) return user;
  UserData unnamed = user;
  unnamed.full_name = QString::fromUtf8("موظف");
  return unnamed;
}

const ColorPair kPanel("white", "#242424");

QFrame* panel(QWidget* parent, const char* name) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(QString::fromLatin1(name));
  ui_style::style_panel(frame, kPanel, 15, ui_style::kCardBorder, 1);
  return frame;
}

}  // namespace

// When the user may not open the page, the constructor returns before create_widgets: search_row_,
// products_table_, content_area_, importer_ and exporter_ stay null and none of the page's signals
// are connected. Members are initialised in the header's order, not in the order of this list.
ProductsListTab::ProductsListTab(QWidget* parent, const UserData& user_data,
                                 CloudSyncManager* cloud_manager)
    : QFrame(parent),
      user_data_(with_defaults(user_data)),
      cloud_manager_(cloud_manager),
      all_label_(_(QStringLiteral("all"))),
      is_ltr_(pos::is_ltr()),
      lang_(translator().current_language()) {
  set_page_background(this, "products_tab");
  _init_live_scaling(1366);
  if (!may_open(user_data)) {
    show_refusal();
    return;
  }
  create_widgets();
  connect(this, &ProductsListTab::manage_categories_requested, this,
          &ProductsListTab::manage_categories_window);
  // Must come after create_widgets: load_data does nothing without the table, and it reads the
  // search field.
  load_data();
}

bool ProductsListTab::may_open(const UserData& user) {
  return user.is_admin() || user.has_permission(QStringLiteral("products"));
}

// Null when no manager was given, and also once the manager has been deleted, since the member is
// a QPointer.
CloudSyncManager* ProductsListTab::cloud_manager() const { return cloud_manager_.data(); }

void ProductsListTab::showEvent(QShowEvent* event) {
  QFrame::showEvent(event);
  // The page guards itself, whichever way it was reached.
  if (!may_open(user_data_)) {
    show_refusal();
    return;
  }
  focus_search();
}

// Can be called repeatedly, from the constructor and from each show: refusal_ remembers the
// notice, so a second one is not added. content_area_ is still null when the refusal comes from
// the constructor, and is hidden when the permission is missing at a later show.
void ProductsListTab::show_refusal() {
  if (refusal_) return;
  if (content_area_) content_area_->hide();
  refusal_ = add_refusal_notice(this);
}

// Order matters here: the search row and the table are created before the signals are connected,
// and the table's scale record is registered last, once the table exists.
void ProductsListTab::create_widgets() {
  auto* main_container = new QVBoxLayout(this);
  main_container->setContentsMargins(10, 10, 10, 10);
  main_container->setSpacing(0);
  try {
    refresh_categories();
  } catch (const std::exception& e) {
    // The page still opens; the editor then offers no category until the next refresh.
    std::fprintf(stderr, "Error loading product categories: %s\n", e.what());
  }

  content_area_ = new QWidget(this);
  content_area_->setObjectName(QStringLiteral("content_area"));
  auto* content = new QVBoxLayout(content_area_);
  content->setContentsMargins(0, 0, 0, 0);
  content->setSpacing(0);
  main_container->addWidget(content_area_, 1);

  content->addWidget(create_toolbar(content_area_));
  content->addSpacing(15);

  QFrame* search_panel = panel(content_area_, "search_panel");
  auto* search_layout = new QVBoxLayout(search_panel);
  search_layout->setContentsMargins(0, 0, 0, 0);
  const ComponentScaling scale = scale_registrar(40, 11, 12);
  search_row_ = new SearchRow(search_panel, is_ltr_, scale.widget);
  search_layout->addWidget(search_row_);
  content->addWidget(search_panel);
  content->addSpacing(15);

  QFrame* table_container = panel(content_area_, "table_container");
  auto* table_layout = new QVBoxLayout(table_container);
  table_layout->setContentsMargins(5, 5, 5, 5);
  products_table_ = new ProductsTable(table_container, lang_, colors_.primary);
  products_table_->table()->set_body_backdrop(kPanel);
  table_layout->addWidget(products_table_);
  content->addWidget(table_container, 1);

  // Has to be filled before the next call, which picks the visible columns out of this list.
  full_display_order_ = products::full_display_order(is_ltr_);
  _apply_column_visibility();

  // The lambdas call load_data without a query, so both signals load by the search field's text
  // alone. A refresh therefore also drops a filter applied earlier from the filter dialog.
  connect(search_row_, &SearchRow::search_requested, this, [this] { load_data(); });
  connect(search_row_, &SearchRow::refresh_clicked, this, [this] { load_data(); });
  connect(search_row_, &SearchRow::filter_clicked, this, &ProductsListTab::filter_requested);
  connect(search_row_, &SearchRow::columns_clicked, this, &ProductsListTab::open_columns_dialog);
  connect(search_row_, &SearchRow::font_step, this, &ProductsListTab::_adjust_table_font);
  connect(products_table_, &ProductsTable::unit_clicked, this, &ProductsListTab::show_unit_menu);
  connect(products_table_, &ProductsTable::image_clicked, this,
          &ProductsListTab::view_product_image_v2);
  connect(products_table_, &ProductsTable::row_double_clicked, this,
          &ProductsListTab::item_double_clicked);
  // The double-click is relayed through the page's own signal. The slot takes no row id and reads
  // the table's selection instead.
  connect(this, &ProductsListTab::item_double_clicked, this,
          &ProductsListTab::on_item_double_click);
  connect(this, &ProductsListTab::add_product_requested, this, [this] { add_product_dialog(); });
  // The importer and exporter are created here, after the table, because the exporter is given the
  // table itself.
  importer_ = new ProductsImporter(this);
  connect(this, &ProductsListTab::import_requested, this, &ProductsListTab::import_products);
  connect(importer_, &ProductsImporter::imported, this, &ProductsListTab::after_catalogue_change);
  exporter_ = new ProductsExporter(this, products_table_, lang_);
  connect(this, &ProductsListTab::export_requested, this, &ProductsListTab::export_products);
  connect(this, &ProductsListTab::filter_requested, this, &ProductsListTab::advanced_filter_dialog);

  // Built at the sizes of no step; the stored step applies from the first scaling pass.
  const TableSizes sizes = table_base_sizes(load_table_font_delta());
  // This creates the record that table_scale looks up and _adjust_table_font rewrites. Its sizes
  // already include the stored font step.
  _register_custom_table_scale(products_table_->table(), sizes.row_height, sizes.font,
                               sizes.header_font);
}

// The order of the specs below fixes the indexes used by toolbar_button: 0 add, 1 import, 2
// categories, 3 export. The order on screen is decided separately at the end, so a new entry
// should go after the existing ones to keep these indexes.
QWidget* ProductsListTab::create_toolbar(QWidget* parent) {
  auto* toolbar = new QWidget(parent);
  toolbar->setObjectName(QStringLiteral("toolbar"));
  auto* row = new QHBoxLayout(toolbar);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(10);
  struct Spec {
    QString text;
    int width;
    int font;
    ColorPair fill, hover;
    // Each spec carries the page signal that its button emits, which lets one loop build and
    // connect them all.
    void (ProductsListTab::*signal)();
  };
  const Spec specs[] = {
      {_(QStringLiteral("add_btn")) + QLatin1Char(' ') + _(QStringLiteral("product")), 140, 13,
       ColorPair(colors_.success), ColorPair("#27ae60"), &ProductsListTab::add_product_requested},
      {_(QStringLiteral("pt_import_excel")), 140, 13, ColorPair("#27ae60"), ColorPair("#219a52"),
       &ProductsListTab::import_requested},
      {_(QStringLiteral("inv_manage_categories_btn")), 120, 12, ColorPair(colors_.secondary),
       ColorPair("#34495e"), &ProductsListTab::manage_categories_requested},
      {_(QStringLiteral("pt_export_excel")), 140, 13, ColorPair("#2980b9"), ColorPair("#2471a3"),
       &ProductsListTab::export_requested},
  };
  for (const Spec& spec : specs) {
    auto* b = new QPushButton(ui::caption(spec.text), toolbar);
    b->setFont(cairo_font(spec.font, true));
    // The font is set first because the text is measured with it. The spec's width is a lower
    // bound: with 140, a text 100 wide keeps 140 (100 + 24 = 124), while a text 130 wide gets 154.
    b->setMinimumWidth(std::max(spec.width, b->fontMetrics().horizontalAdvance(spec.text) + 24));
    b->setFocusPolicy(Qt::NoFocus);
    ui_style::style_button(b, spec.fill, spec.hover);
    ui_style::hold_height(b, 40);
    _register_scale(b, 40, std::nullopt, spec.font, QStringLiteral("Cairo"), true);
    connect(b, &QPushButton::clicked, this, spec.signal);
    toolbar_buttons_ << b;
  }
  // Lined up from the start edge: add, import, export beside it, categories.
  QList<QPushButton*> shown = toolbar_buttons_;
  // Moves export from 3 to 2, giving add, import, export, categories. It works on a copy, so
  // toolbar_buttons_ keeps its indexes.
  shown.move(3, 2);
  if (is_ltr_) {
    for (QPushButton* b : shown) row->addWidget(b);
    row->addStretch(1);
  } else {
    // For right-to-left the stretch goes first and the buttons are added backwards: categories,
    // export, import, add. The add button thus ends up last, at the far end of the row.
    row->addStretch(1);
    for (auto it = shown.crbegin(); it != shown.crend(); ++it) row->addWidget(*it);
  }
  return toolbar;
}

// QList::value returns a null pointer for an index out of range, which includes every index on a
// page refused at construction.
QPushButton* ProductsListTab::toolbar_button(int index) const {
  return toolbar_buttons_.value(index);
}

// A given query is used as it stands, and the text in the search field is not merged into it.
// Without one, a new query is built that holds only that text.
void ProductsListTab::load_data(const std::optional<ProductsQuery>& query) {
  if (!products_table_) return;
  if (query) {
    products_table_->load(*query);
    return;
  }
  ProductsQuery search;
  search.search = search_row_->text();
  products_table_->load(search);
}

// Assigns into the same member, so the addresses of its two maps, which add_product_dialog passes
// to the editor, stay the same across a refresh.
void ProductsListTab::refresh_categories() { category_maps_ = products::category_maps(lang_); }

// A failure to read the categories is only logged here, so that the rows are still reloaded.
void ProductsListTab::refresh_all() {
  try {
    refresh_categories();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Error loading product categories: %s\n", e.what());
  }
  load_data();
}

// Finds the record by comparing table pointers. The result points into the page's own scale list,
// and is null when the table is not registered there.
const ScaleTableRecord* ProductsListTab::table_scale() const {
  for (const ScaleTableRecord& record : _scale_custom_tables) {
    if (products_table_ && record.table == products_table_->table()) return &record;
  }
  return nullptr;
}

// Works from the stored step: the new step gives new base sizes, these replace the ones in the
// table's scale record, and the current scale is then applied again. Since the sizes are computed
// from the step and not from what is on screen, scaling is not applied twice.
void ProductsListTab::_adjust_table_font(int step) {
  if (!products_table_) return;
  const int delta = stepped_font_delta(load_table_font_delta(), step);
  // A failed store still changes the size on screen for this page's life.
  store_table_font_delta(delta);
  const TableSizes sizes = table_base_sizes(delta);
  for (ScaleTableRecord& record : _scale_custom_tables) {
    if (record.table != products_table_->table()) continue;
    record.base_row_height = sizes.row_height;
    record.base_font = sizes.font;
    record.base_header_font = sizes.header_font;
    break;
  }
  // Changing the record alone shows nothing; applying the scale already in force brings the new
  // base sizes to the table without waiting for a resize.
  apply_live_scale(_scale_current, _scale_current_h);
}

// The hidden columns are read from the settings on each call, so the columns dialog only has to
// signal that it has saved.
void ProductsListTab::_apply_column_visibility() {
  if (!products_table_) return;
  products_table_->set_display_columns(visible_columns(full_display_order_, load_hidden_columns()));
}

// Also the slot for the dialogs' destroyed signals. search_row_ is null on a page refused at
// construction.
void ProductsListTab::focus_search() {
  if (search_row_) ui::return_focus(search_row_->search_entry());
}

void ProductsListTab::open_columns_dialog() {
  auto* dialog = new ProductsColumnsDialog(this, is_ltr_);
  columns_dialog_ = dialog;
  connect(dialog, &ProductsColumnsDialog::saved, this, &ProductsListTab::_apply_column_visibility);
  connect(dialog, &QObject::destroyed, this, &ProductsListTab::focus_search);
}

ProductsColumnsDialog* ProductsListTab::columns_dialog() const { return columns_dialog_; }

ProductImageViewer* ProductsListTab::image_viewer() const { return image_viewer_; }

QMenu* ProductsListTab::unit_menu() const { return unit_menu_; }

// Offers the two units for a row whose carton is enabled. A menu still open is closed first, and
// unit_menu_ clears itself when its menu is deleted on closing.
void ProductsListTab::show_unit_menu(const QString& row_id, const QPoint& global_pos) {
  const ProductRecord* record = products_table_ ? products_table_->record(row_id) : nullptr;
  // Sold by the piece only: the click shows nothing.
  if (!record || !record->row.carton.enabled) return;
  if (unit_menu_) unit_menu_->close();
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->setFont(cairo_font(11));
  menu->setTearOffEnabled(false);
  // The actions capture the row's id and not the record pointer: a reload while the menu is open
  // replaces the records, and an id that is no longer known is simply not found.
  menu->addAction(ui::caption(_(QStringLiteral("piece"))), this,
                  [this, row_id] { switch_product_unit(row_id, Unit::piece); });
  menu->addAction(ui::caption(record->row.carton.name), this,
                  [this, row_id] { switch_product_unit(row_id, Unit::carton); });
  unit_menu_ = menu;
  // popup returns at once, so the menu outlives this call; that is why it is created on the heap
  // and deletes itself on closing.
  menu->popup(global_pos);
}

void ProductsListTab::switch_product_unit(const QString& row_id, Unit unit) {
  // A row of an earlier load is gone: nothing to switch.
  if (products_table_) products_table_->show_unit(row_id, unit);
}

// Shows the picture of the unit the row currently displays, so switching the row to its carton
// also changes which image a click opens.
void ProductsListTab::view_product_image_v2(const QString& row_id) {
  const ProductRecord* record = products_table_ ? products_table_->record(row_id) : nullptr;
  if (!record) return;
  const bool piece = record->current_unit == Unit::piece;
  const QString path = piece ? record->row.piece.image : record->row.carton.image;
  // Covers both a product without a picture and a stored path whose file is no longer on this
  // computer. Either way the user gets a message and no viewer opens.
  if (path.isEmpty() || !QFileInfo::exists(path)) {
    show_info(window(), _(QStringLiteral("warning")), _(QStringLiteral("pt_no_image_available")));
    return;
  }
  auto* viewer = new ProductImageViewer(this, path,
                                        piece ? QStringLiteral("piece") : QStringLiteral("carton"));
  image_viewer_ = viewer;
  connect(viewer, &QObject::destroyed, this, &ProductsListTab::focus_search);
}

// The editor receives pointers to the page's own category maps, not copies, so they must not
// outlive the page. The reload callback holds a guarded pointer and does nothing once the page is
// gone.
void ProductsListTab::add_product_dialog(const std::optional<EditedProduct>& product) {
  QPointer<ProductsListTab> self(this);
  product_editor_ = open_add_product_dialog(
      this, colors_, is_ltr_, side_start(), anchor_start(), user_data_,
      &category_maps_.display_to_id, &category_maps_.id_to_display,
      [self] {
        if (self) self->load_data();
      },
      product, std::nullopt, cloud_manager());
  // The connection is made only if the call left a dialog to connect to.
  if (product_editor_)
    connect(product_editor_, &QObject::destroyed, this, &ProductsListTab::focus_search);
}

ProductEditorDialog* ProductsListTab::product_editor() const { return product_editor_; }

void ProductsListTab::on_item_double_click() {
  if (!products_table_) return;
  const QStringList selected = products_table_->table()->selection();
  if (selected.isEmpty()) return;
  const QVariantList values = products_table_->table()->item(selected.front()).values;
  // Indexes 7 and 8 are read below, so at least nine values are needed; a shorter row opens no
  // editor.
  if (values.size() < 9) return;
  // The row's name and barcode columns.
  add_product_dialog(EditedProduct{values.at(7).toString(), values.at(8).toString()});
}

void ProductsListTab::import_products() {
  if (importer_) importer_->import_products();
}

void ProductsListTab::export_products() {
  if (exporter_) exporter_->export_products();
}

// The choices are read before the dialog is created, so a database failure leaves nothing half
// built.
void ProductsListTab::advanced_filter_dialog() {
  FilterChoices choices;
  try {
    choices = filter_choices(all_label_, lang_);
  } catch (const std::exception& e) {
    // Without its categories the dialog could only mislead: the reason instead, no dialog.
    show_error(window(), _(QStringLiteral("error")),
               _(QStringLiteral("pt_filter_categories_failed"), {QString::fromUtf8(e.what())}));
    return;
  }
  auto* dialog = new AdvancedFilterDialog(this, std::move(choices), colors_.primary);
  filter_dialog_ = dialog;
  // The dialog's query replaces the search as a whole: text standing in the search field does not
  // narrow the filtered rows.
  connect(dialog, &AdvancedFilterDialog::applied, this,
          [this](const ProductsQuery& query) { load_data(query); });
  connect(dialog, &QObject::destroyed, this, &ProductsListTab::focus_search);
}

AdvancedFilterDialog* ProductsListTab::filter_dialog() const { return filter_dialog_; }

// Runs on the importer's imported signal. Maps come first, then the rows, then the sync nudge, and
// a failure to read the categories stops neither of the later steps.
void ProductsListTab::after_catalogue_change() {
  // The rows are stored: a failed refresh only leaves the earlier categories on screen.
  try {
    refresh_categories();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Error loading product categories: %s\n", e.what());
  }
  load_data();
  nudge_direct_sync(this);
}

}  // namespace pos::products
