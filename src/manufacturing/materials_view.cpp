/*
 * Shows the raw materials in a table and opens a dialog to add, edit or delete one. load_materials
 * fills the table and, under the same row ids, a map of full records; a double click finds its
 * record there and hands it to the dialog. The dialog keeps the fields as plain text, passes them
 * to the add or update function and shows the refusal or error that comes back. After a successful
 * save or deletion it closes and calls back into the view, which reads everything again. Whether a
 * record was given decides between adding and editing throughout the dialog.
 */
#include "manufacturing/materials_view.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/format.h"
#include "core/translator.h"
#include "ui/caption.h"
#include "ui/custom_tree_table.h"
#include "ui/fonts.h"
#include "ui/form_rows.h"
#include "ui/logic/bidi_text.h"
#include "ui/message_box.h"
#include "ui/modal_window.h"
#include "ui/widget_style.h"

namespace pos::manufacturing {

namespace {

// Handed as a callable to the functions that load, add, update and delete, so the view and the
// dialog hold no connection open between those calls.
db::Connection open_connection() { return connect_db(); }

const QStringList kColumns = {"stock", "cost", "unit", "name", "barcode", "image", "expiry"};
// The bar's buttons in the size of the production order's smaller buttons, growing with the
// page; the toolkit's default size would stay small in buttons that grow.
constexpr int kBarFont = 12;

// Left to right this gives image, barcode, name, unit, cost, stock, expiry; right to left it gives
// expiry, stock, cost, unit, name, barcode, image. The expiry is taken out and put back because
// reversing alone would move it to the start of the reading order in a left-to-right interface.
QStringList display_order(bool is_ltr) {
  QStringList order = kColumns;
  if (is_ltr) std::reverse(order.begin(), order.end());
  order.removeAll(QStringLiteral("expiry"));
  if (is_ltr)
    order.append(QStringLiteral("expiry"));
  else
    order.prepend(QStringLiteral("expiry"));
  return order;
}

// An English or French name is used only when it is filled in. With "en" and an empty name_en the
// main name is shown, as it is for every other language.
QString display_name(const RawMaterial& m) {
  const QString lang = translator().current_language();
  if (lang == QLatin1String("en") && !m.name_en.isEmpty()) return m.name_en;
  if (lang == QLatin1String("fr") && !m.name_fr.isEmpty()) return m.name_fr;
  return m.name;
}

}  // namespace

MaterialsView::MaterialsView(QWidget* parent, bool is_ltr, const QString& user_name,
                             const ComponentScaling& scale)
    : QWidget(parent), is_ltr_(is_ltr), user_name_(user_name) {
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(0, 0, 0, 10);
  new_btn_ = new QPushButton(ui::caption(_(QStringLiteral("mfg_new_material_btn"))), this);
  new_btn_->setObjectName(QStringLiteral("new_material_btn"));
  new_btn_->setFont(cairo_font(kBarFont, true));
  new_btn_->setMinimumWidth(new_btn_->fontMetrics().horizontalAdvance(new_btn_->text()) + 30);
  ui_style::style_button(new_btn_, ColorPair("#2ecc71"), ColorPair("#27ae60"));
  ui_style::hold_height(new_btn_, 38);
  auto* refresh = new QPushButton(ui::caption(_(QStringLiteral("refresh"))), this);
  refresh->setObjectName(QStringLiteral("materials_refresh_btn"));
  refresh->setFont(cairo_font(kBarFont));
  ui_style::hold_height(refresh, 38);
  refresh->setMinimumWidth(100);
  refresh->setAutoDefault(false);
  // The scaling callbacks are optional; without them the buttons and the table are simply not
  // registered to grow with the page.
  if (scale.widget) {
    scale.widget(new_btn_, 38, std::nullopt, kBarFont, true);
    scale.widget(refresh, 38, std::nullopt, kBarFont, false);
  }
  if (is_ltr_) {
    bar->addWidget(new_btn_);
    bar->addStretch(1);
    bar->addWidget(refresh);
  } else {
    bar->addWidget(refresh);
    bar->addStretch(1);
    bar->addWidget(new_btn_);
  }
  col->addLayout(bar);
  // The lambda keeps the bool of the clicked signal away from the record parameter; the call
  // without an argument means a new material.
  connect(new_btn_, &QPushButton::clicked, this, [this] { open_material_dialog(); });
  connect(refresh, &QPushButton::clicked, this, &MaterialsView::load_materials);

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("materials_panel"));
  ui_style::style_panel(panel, ColorPair("white", "#242424"), 15);
  auto* panel_col = new QVBoxLayout(panel);
  panel_col->setContentsMargins(10, 10, 10, 10);
  TableOptions options;
  options.row_height = 36;
  options.selectable = true;
  options.select_color = ColorPair(kAccentColor);
  materials_tree_ = new CustomTreeTable(panel, kColumns, options);
  materials_tree_->setObjectName(QStringLiteral("materials_tree"));
  const struct {
    const char* col;
    const char* key;
  } headings[] = {{"stock", "stock"},         {"cost", "cost"},
                  {"unit", "unit"},           {"name", "inv_col_product_name"},
                  {"barcode", "pt_barcode"},  {"image", "image"},
                  {"expiry", "pt_col_expiry"}};
  for (const auto& h : headings) {
    materials_tree_->heading(QString::fromLatin1(h.col), _(QString::fromLatin1(h.key)));
    materials_tree_->column(QString::fromLatin1(h.col), 90, QStringLiteral("center"));
  }
  // These two have to follow the loop, which sets every column to 90 and would otherwise undo the
  // wider values.
  materials_tree_->column(QStringLiteral("name"), 200);
  materials_tree_->column(QStringLiteral("barcode"), 120);
  materials_tree_->set_option(QStringLiteral("displaycolumns"), display_order(is_ltr_));
  materials_tree_->bind(QStringLiteral("<Double-1>"),
                        [this](const TableEvent&) { on_material_double_click(); });
  panel_col->addWidget(materials_tree_);
  col->addWidget(panel, 1);
  if (scale.table) scale.table(materials_tree_);
  // The first fill needs the finished table, so it closes the constructor.
  load_materials();
}

MaterialDialog* MaterialsView::open_dialog() const { return dialog_; }

// Returns a copy, so the record stays valid for the caller when a reload clears the map. An
// unknown row id gives an empty result.
std::optional<RawMaterial> MaterialsView::material_of_row(const QString& row_id) const {
  const auto it = materials_full_data_.constFind(row_id);
  if (it == materials_full_data_.cend()) return std::nullopt;
  return *it;
}

void MaterialsView::load_materials() {
  std::vector<RawMaterial> rows;
  try {
    rows = load_raw_materials(open_connection);
  } catch (const std::exception& e) {
    fprintf(stderr, "Error loading raw materials: %s\n", e.what());
    return;
  }
  // Clearing starts only after the read has succeeded. Table and map are emptied together, because
  // a row without its record could no longer be opened.
  for (const QString& id : materials_tree_->get_children()) materials_tree_->delete_item(id);
  materials_full_data_.clear();
  const QString piece = _(QStringLiteral("piece"));
  for (const RawMaterial& m : rows) {
    // The values stand in the order of kColumns whatever the interface direction; only the
    // displaycolumns option changes what is seen where. The id returned by the table becomes the
    // key of the full record, which holds more than the row shows, such as the minimum stock.
    const QString id = materials_tree_->insert(
        {format_quantity(m.stock), format_amount(m.cost), unit_label(m.unit, piece),
         display_name(m), m.barcode, ic(QStringLiteral("📦")),
         m.expiry_date.isEmpty() ? QStringLiteral("-") : m.expiry_date});
    materials_full_data_.insert(id, m);
  }
}

void MaterialsView::on_material_double_click() {
  const QStringList selection = materials_tree_->selection();
  if (selection.isEmpty()) return;
  // Only the first selected row counts, and an id without a record opens nothing.
  if (const auto m = material_of_row(selection.first())) open_material_dialog(m);
}

void MaterialsView::open_material_dialog(const std::optional<RawMaterial>& existing) {
  // The view is deleted when the other sub-tab is chosen, so the callback checks that it still
  // exists before it reloads. dialog_ is a guarded pointer as well and turns null once the dialog
  // is destroyed.
  const QPointer<MaterialsView> self(this);
  dialog_ = new MaterialDialog(this, is_ltr_, user_name_, existing, [self] {
    if (self) self->load_materials();
  });
}

// Builds the title, fields and buttons for either case. The record is copied into existing_, so a
// reload of the table behind the dialog does not change what is being edited.
MaterialDialog::MaterialDialog(QWidget* parent, bool is_ltr, const QString& user_name,
                               const std::optional<RawMaterial>& existing,
                               std::function<void()> on_changed)
    : ModalWindow(parent,
                  existing ? _(QStringLiteral("mfg_material_dialog_edit_title"), {existing->name})
                           : _(QStringLiteral("mfg_material_dialog_add_title")),
                  420, 560),
      user_name_(user_name),
      existing_(existing),
      on_changed_(std::move(on_changed)) {
  // When the window is already closing after the base constructor, nothing is built: entries_
  // stays empty and both button pointers stay null.
  if (is_closing()) return;
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* form = new QWidget(scroll);
  form->setAttribute(Qt::WA_TranslucentBackground);
  scroll->viewport()->setAutoFillBackground(false);
  auto* col = new QVBoxLayout(form);
  col->setContentsMargins(20, 5, 20, 10);
  col->setSpacing(0);
  const QString piece = _(QStringLiteral("piece"));
  // The two quantities are kept exactly as the fields first show them. save() passes these texts
  // on beside the current ones, so the update receives both what was displayed and what was
  // entered.
  if (existing_) {
    shown_stock_ = plain_quantity(existing_->stock);
    shown_min_stock_ = plain_quantity(existing_->min_stock);
  }
  // One element per form line, from top to bottom. `field` is the key in entries_ and, with "_ent"
  // added, the object name, as in "min_stock_ent". For a new material cost and both quantities
  // start at "0" and the unit at the translated word for a piece.
  const struct {
    const char* field;
    const char* key;
    QString add_value;
    QString edit_value;
  } fields[] = {
      {"name", "inv_col_product_name", {}, existing_ ? existing_->name : QString()},
      {"barcode", "pt_barcode", {}, existing_ ? existing_->barcode : QString()},
      {"cost", "cost", "0", existing_ ? format_amount_plain(existing_->cost) : QString()},
      {"stock", "stock", "0", shown_stock_},
      {"min_stock", "pt_min_qty", "0", shown_min_stock_},
      {"unit", "unit", piece, existing_ ? unit_label(existing_->unit, piece) : QString()},
      {"expiry", "pt_expiry_date_label", {}, existing_ ? existing_->expiry_date : QString()},
  };
  std::vector<LabelledEntry> lines;
  for (const auto& f : fields) {
    lines.push_back(make_labelled_entry(form, _(QString::fromLatin1(f.key)), {}, is_ltr));
    lines.back().entry->setText(existing_ ? f.edit_value : f.add_value);
    lines.back().entry->setObjectName(QString::fromLatin1(f.field) + QStringLiteral("_ent"));
    entries_.insert(QString::fromLatin1(f.field), lines.back().entry);
    col->addWidget(lines.back().row);
  }
  // Runs after the loop because it needs every line to find a common label width.
  align_label_widths(lines);
  // The barcode tells save() and delete_material() which record is meant, so it cannot be edited
  // once the material exists.
  if (existing_) entries_.value(QStringLiteral("barcode"))->setReadOnly(true);
  entries_.value(QStringLiteral("expiry"))
      ->setPlaceholderText(isolated_dates(_(QStringLiteral("pt_expiry_date_placeholder"))));
  col->addStretch(1);
  set_transparent_scroll_body(scroll, form);
  content_layout()->addWidget(scroll, 1);

  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(20, 20, 20, 15);
  buttons->setSpacing(5);
  save_btn_ = new QPushButton(ui::caption(_(QStringLiteral("inv_save_product_btn"))), this);
  save_btn_->setFont(cairo_font(0, true));
  ui_style::style_button(save_btn_, ColorPair("#2ecc71"), ColorPair("#27ae60"));
  ui_style::hold_height(save_btn_, 40);
  connect(save_btn_, &QPushButton::clicked, this, &MaterialDialog::save);
  // A new material has nothing to delete, so delete_btn_ stays null for it.
  if (existing_) {
    delete_btn_ = new QPushButton(ui::caption(_(QStringLiteral("pt_delete_product_btn"))), this);
    delete_btn_->setFont(cairo_font(0, true));
    ui_style::style_button(delete_btn_, ColorPair("#e74c3c"), ColorPair("#c0392b"));
    ui_style::hold_height(delete_btn_, 40);
    connect(delete_btn_, &QPushButton::clicked, this, &MaterialDialog::delete_material);
    // Delete on the start side, save on the end side.
    if (is_ltr) {
      buttons->addWidget(delete_btn_, 1);
      buttons->addWidget(save_btn_, 1);
    } else {
      buttons->addWidget(save_btn_, 1);
      buttons->addWidget(delete_btn_, 1);
    }
  } else {
    buttons->addWidget(save_btn_, 1);
  }
  content_layout()->addLayout(buttons);
}

// The name must be one from the constructor's table, since an unknown one gives null; input()
// relies on the same spellings.
QLineEdit* MaterialDialog::entry(const char* field) const {
  return entries_.value(QString::fromLatin1(field));
}

// The texts go on as typed. Numbers and dates are judged by the add and update functions, which
// answer with a refusal.
RawMaterialInput MaterialDialog::input() const {
  RawMaterialInput in;
  in.name = entry("name")->text();
  in.barcode = entry("barcode")->text();
  in.cost = entry("cost")->text();
  in.stock = entry("stock")->text();
  in.min_stock = entry("min_stock")->text();
  in.unit = entry("unit")->text();
  in.expiry = entry("expiry")->text();
  in.user_name = user_name_;
  in.piece_text = _(QStringLiteral("piece"));
  return in;
}

// An exception and a refusal both show a message and leave the dialog open with the entered texts,
// so the user can correct them and save again.
void MaterialDialog::save() {
  std::optional<RawMaterialRefusal> refusal;
  try {
    // An empty result means the material was stored. An edit is addressed by the barcode of the
    // record first opened, not by the text of the field.
    refusal = existing_ ? update_raw_material(open_connection, existing_->barcode, input(),
                                              shown_stock_, shown_min_stock_)
                        : add_raw_material(open_connection, input());
  } catch (const std::exception& e) {
    show_error(dialog_win(), _(QStringLiteral("error")),
               _(QStringLiteral("mfg_material_save_error"), {QString::fromUtf8(e.what())}));
    return;
  }
  if (refusal) {
    // A new refusal value needs an entry here as well; without one the lookup yields a null
    // pointer and the message has an empty key.
    static const QHash<RawMaterialRefusal, const char*> keys = {
        {RawMaterialRefusal::NameRequired, "mfg_material_name_required"},
        {RawMaterialRefusal::BarcodeRequired, "mfg_material_barcode_required"},
        {RawMaterialRefusal::InvalidNumber, "mfg_invalid_qty"},
        {RawMaterialRefusal::InvalidExpiry, "pt_invalid_expiry_date"},
        {RawMaterialRefusal::BarcodeExists, "mfg_material_barcode_exists"}};
    show_error(dialog_win(), _(QStringLiteral("error")),
               _(QString::fromLatin1(keys.value(*refusal))));
    return;
  }
  // The callback is copied out first, so calling it does not depend on the dialog still existing
  // after close_modal. It runs only after a successful save.
  const std::function<void()> after = on_changed_;
  close_modal();
  if (after) after();
}

// Recipes that use the material are named in the question but do not block the deletion; the user
// decides.
void MaterialDialog::delete_material() {
  if (!existing_) return;
  QStringList users;
  try {
    auto conn = connect_db();
    users = recipes_using_material(conn, existing_->barcode);
  } catch (const std::exception&) {
    // The question goes without the names then.
  }
  // With no recipes found, or none readable, the plain question stands alone. Otherwise a blank
  // line and the recipe names follow, joined by the translated separator and a space.
  QString question = _(QStringLiteral("mfg_delete_material_confirm"));
  if (!users.isEmpty())
    question += QStringLiteral("\n\n") +
                _(QStringLiteral("mfg_material_used_by_recipes"),
                  {users.join(_(QStringLiteral("list_separator")) + QLatin1Char(' '))});
  // Without a yes nothing is deleted and the dialog stays open.
  if (!ask_yes_no(dialog_win(), _(QStringLiteral("confirm")), question)) return;
  try {
    delete_raw_material(open_connection, existing_->barcode, existing_->name, user_name_);
  } catch (const std::exception& e) {
    show_error(dialog_win(), _(QStringLiteral("error")),
               _(QStringLiteral("mfg_material_save_error"), {QString::fromUtf8(e.what())}));
    return;
  }
  // Copied before closing for the same reason as in save().
  const std::function<void()> after = on_changed_;
  close_modal();
  if (after) after();
}

}  // namespace pos::manufacturing
