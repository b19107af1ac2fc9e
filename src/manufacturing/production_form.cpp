/*
 * Lays out the production page as an input panel and a history table, and turns a chosen recipe
 * and a typed quantity into a live preview, a run, a printed shortage list or a workbook.
 * set_recipes fills choices_ and current_ points into it; on_recipe_selected and edits of the
 * quantity lead to update_preview, which rebuilds the rows, the cost and the state of the confirm
 * button. create_production_order hands the work to the logic layer and, once that is stored,
 * clears the quantity, emits production_done and reloads the history. Printing and exporting share
 * requirements_or_message, which either returns the figures or tells the user why there are none.
 */
#include "manufacturing/production_form.h"

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/clock.h"
#include "core/colon_label.h"
#include "core/db.h"
#include "core/format.h"
#include "core/translator.h"
#include "manufacturing/logic/requirements_sheet.h"
#include "platform/logic/shell_open.h"
#include "printing/logic/receipt_printer.h"
#include "printing/send_document.h"
#include "ui/arabic_label.h"
#include "ui/caption.h"
#include "ui/custom_tree_table.h"
#include "ui/eliding_combo_box.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/message_box.h"
#include "ui/widget_style.h"

namespace pos::manufacturing {

namespace {

const ColorPair kSuccess("#2ecc71");
const ColorPair kDanger("#e74c3c");
const ColorPair kSecondary("#2c3e50");
// The quantity entry and the order's button in the size of the form's labels, growing with them
// on a larger screen; the toolkit's default size would stay small in controls that grow.
constexpr int kFormFont = 13;
// The smaller buttons a point below, as the wages list's refresh.
constexpr int kButtonFont = 12;

// AlignAbsolute is needed because Qt mirrors plain left and right in a widget with a right-to-left
// layout: without it, AlignRight for is_ltr = false would be drawn at the left.
Qt::Alignment start_align(bool is_ltr) {
  return (is_ltr ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute | Qt::AlignVCenter;
}

QLabel* field_label(QWidget* parent, const QString& text, int size, bool bold, bool is_ltr) {
  auto* l = new QLabel(text, parent);
  l->setFont(cairo_font(size, bold));
  l->setAlignment(start_align(is_ltr));
  // A longer translation goes on to a second line rather than past the panel's side.
  l->setWordWrap(true);
  return l;
}

// The colours are resolved here and written into the style sheet as plain text, so the button
// keeps those of the theme in force when it was built. The first colour is the text, the second
// the border, the third the background under the mouse.
QPushButton* outline_button(QWidget* parent, const QString& text) {
  auto* b = new QPushButton(ui::caption(text), parent);
  b->setFont(cairo_font(kButtonFont, true));
  // In a dialog an auto-default button can be pressed by Return; this keeps Return in the quantity
  // field from starting a print or an export.
  b->setAutoDefault(false);
  b->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px "
                                  "solid %2; border-radius: 8px; padding: 0 6px; } "
                                  "QPushButton:hover { background: %3; }")
                       .arg(resolve_color(ColorPair("#2c3e50", "#ecf0f1")),
                            resolve_color(kSecondary),
                            resolve_color(ColorPair("#ecf0f1", "#2c3e50"))));
  ui_style::hold_height(b, 38);
  return b;
}

// Passed on as a function, not as an open connection, so the logic that carries out the run
// decides when to connect, inside the caller's try block.
db::Connection open_connection() { return connect_db(); }

}  // namespace

// Only builds the widgets: the menu holds its placeholder until set_recipes is called and the
// table stays empty until load_production_orders. `printers` is kept as a function and first
// called when something is printed, so building the page needs no printer system.
ProductionOrderForm::ProductionOrderForm(QWidget* parent, bool is_ltr, const UserData& user,
                                         std::function<platform::PrinterSystem&()> printers,
                                         const ComponentScaling& scale)
    : QWidget(parent), is_ltr_(is_ltr), user_(user), printers_(std::move(printers)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  QWidget* input = build_input_panel(scale);
  QWidget* history = build_history_panel(scale);
  // The input panel on the start side, 10 px from that edge and none towards the history.
  if (is_ltr_) {
    row->addSpacing(10);
    row->addWidget(input);
    row->addWidget(history, 1);
  } else {
    row->addWidget(history, 1);
    row->addWidget(input);
    row->addSpacing(10);
  }
}

// Sizes and fonts are set directly first and then given again to scale.widget, which is optional
// and so tested before each use. A size changed in one place has to be changed in the other as
// well.
QWidget* ProductionOrderForm::build_input_panel(const ComponentScaling& scale) {
  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("input_panel"));
  ui_style::style_panel(panel, ColorPair("white", "#242424"), 15);
  panel->setFixedWidth(380);
  if (scale.widget) scale.widget(panel, std::nullopt, 380, std::nullopt, false);
  auto* col = new QVBoxLayout(panel);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);

  auto* title = new QLabel(_(QStringLiteral("mfg_new_order_title")), panel);
  title->setFont(cairo_font(18, true));
  title->setAlignment(Qt::AlignCenter);
  ui_style::set_text_color(title, kAccentText);
  if (scale.widget) scale.widget(title, std::nullopt, std::nullopt, 18, true);
  // Tight enough for the fields to keep their lines on a 720-px screen with the reminder card up.
  col->addSpacing(10);
  col->addWidget(title);
  col->addSpacing(10);

  auto* fields = new QVBoxLayout;
  fields->setContentsMargins(20, 0, 20, 0);
  fields->setSpacing(5);
  QLabel* recipe_lbl =
      field_label(panel, colon_label(_(QStringLiteral("mfg_recipe_label"))), 13, false, is_ltr_);
  recipe_menu_ = new ElidingComboBox(panel);
  recipe_menu_->setObjectName(QStringLiteral("recipe_menu"));
  recipe_menu_->setFont(cairo_font(12));
  // This entry is no recipe: current_ stays empty beside it, so current_recipe() returns null and
  // the actions have nothing to work on.
  recipe_menu_->addItem(_(QStringLiteral("mfg_no_active_recipes")));
  apply_text_direction(recipe_menu_);
  QLabel* qty_lbl =
      field_label(panel, colon_label(_(QStringLiteral("mfg_qty_label"))), 13, false, is_ltr_);
  qty_entry_ = new QLineEdit(panel);
  qty_entry_->setObjectName(QStringLiteral("qty_entry"));
  qty_entry_->setPlaceholderText(_(QStringLiteral("mfg_qty_placeholder")));
  qty_entry_->setFont(cairo_font(kFormFont));
  ui_style::hold_height(qty_entry_, 40);
  apply_text_direction(qty_entry_);
  qty_entry_->setAlignment((is_ltr_ ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute);
  QLabel* preview_lbl =
      field_label(panel, colon_label(_(QStringLiteral("mfg_preview_title"))), 13, true, is_ltr_);
  auto* preview_scroll = new QScrollArea(panel);
  preview_scroll->setObjectName(QStringLiteral("preview_frame"));
  preview_scroll->setWidgetResizable(true);
  preview_scroll->setFrameShape(QFrame::NoFrame);
  // It scrolls: a short page takes its height, never the fields' around it.
  preview_scroll->setMinimumHeight(0);
  preview_box_ = new QWidget(preview_scroll);
  preview_box_->setObjectName(QStringLiteral("preview_box"));
  preview_box_->setAttribute(Qt::WA_StyledBackground);
  // The selector names the box, so the background does not pass down to the labels that
  // update_preview puts inside it.
  preview_box_->setStyleSheet(QStringLiteral("QWidget#preview_box { background: %1; }")
                                  .arg(resolve_color(ColorPair("#f8f9fa", "#1a1a1a"))));
  preview_rows_ = new QVBoxLayout(preview_box_);
  preview_rows_->setContentsMargins(6, 4, 6, 4);
  preview_rows_->setSpacing(2);
  // The stretch takes the spare height and keeps the rows at the top. update_preview removes it
  // along with the rows and has to add it again each time.
  preview_rows_->addStretch(1);
  preview_scroll->setWidget(preview_box_);
  total_cost_lbl_ = new ArabicLabel(panel);
  total_cost_lbl_->setObjectName(QStringLiteral("total_cost_lbl"));
  total_cost_lbl_->setFont(cairo_font(13, true));
  total_cost_lbl_->setAlignment(start_align(is_ltr_));
  ui_style::set_text_color(total_cost_lbl_, kSuccess);
  show_cost(0);

  // Each caption beside its field, so the preview keeps its lines on a 720-px screen with the
  // reminder card up.
  const auto beside = [this](QLabel* caption, QWidget* field) {
    // field_label turns wrapping on, but beside a field that takes all the spare width a wrapping
    // caption could be squeezed into several short lines, so it is turned off here.
    caption->setWordWrap(false);
    auto* line = new QHBoxLayout;
    // The direction is set on the line itself, so the caption is added first in both languages and
    // still lands on the start side.
    line->setDirection(is_ltr_ ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft);
    line->setSpacing(8);
    line->addWidget(caption);
    line->addWidget(field, 1);
    return line;
  };
  fields->addSpacing(6);
  fields->addLayout(beside(recipe_lbl, recipe_menu_));
  fields->addSpacing(4);
  fields->addLayout(beside(qty_lbl, qty_entry_));
  fields->addSpacing(6);
  fields->addWidget(preview_lbl);
  fields->addWidget(preview_scroll, 1);
  fields->addSpacing(5);
  fields->addWidget(total_cost_lbl_);
  col->addLayout(fields, 1);
  // After the widget, the arguments match the height, width, font size and boldness used above: 40
  // for qty_entry_ is its held height, and 380 for the panel was its fixed width. std::nullopt
  // stands where this code sets no such size.
  if (scale.widget) {
    scale.widget(recipe_lbl, std::nullopt, std::nullopt, 13, false);
    scale.widget(recipe_menu_, std::nullopt, std::nullopt, 12, false);
    scale.widget(qty_lbl, std::nullopt, std::nullopt, 13, false);
    scale.widget(qty_entry_, 40, std::nullopt, kFormFont, false);
    scale.widget(preview_lbl, std::nullopt, std::nullopt, 13, true);
    scale.widget(total_cost_lbl_, std::nullopt, std::nullopt, 13, true);
  }

  confirm_btn_ = new QPushButton(ui::caption(_(QStringLiteral("mfg_confirm_btn"))), panel);
  confirm_btn_->setObjectName(QStringLiteral("confirm_btn"));
  confirm_btn_->setFont(cairo_font(kFormFont, true));
  confirm_btn_->setAutoDefault(false);
  confirm_btn_->setStyleSheet(QStringLiteral(
      "QPushButton { background: #2ecc71; color: white; border: none; border-radius: 8px; } "
      "QPushButton:disabled { background: #2ecc71; color: white; }"));
  ui_style::hold_height(confirm_btn_, 45);
  // Disabled until update_preview has a recipe with materials, a quantity above zero and a preview
  // whose can_run is true.
  confirm_btn_->setEnabled(false);
  if (scale.widget) scale.widget(confirm_btn_, 45, std::nullopt, kFormFont, true);
  auto* confirm_row = new QHBoxLayout;
  confirm_row->setContentsMargins(20, 12, 20, 5);
  confirm_row->addWidget(confirm_btn_);
  col->addLayout(confirm_row);

  excel_btn_ = outline_button(panel, _(QStringLiteral("mfg_export_excel_btn")));
  excel_btn_->setObjectName(QStringLiteral("excel_btn"));
  print_req_btn_ = outline_button(panel, _(QStringLiteral("mfg_print_requirements_btn")));
  print_req_btn_->setObjectName(QStringLiteral("print_req_btn"));
  if (scale.widget) {
    scale.widget(excel_btn_, 38, std::nullopt, kButtonFont, true);
    scale.widget(print_req_btn_, 38, std::nullopt, kButtonFont, true);
  }
  auto* secondary = new QHBoxLayout;
  secondary->setContentsMargins(20, 0, 20, 10);
  secondary->setSpacing(8);
  if (is_ltr_) {
    secondary->addWidget(excel_btn_, 1);
    secondary->addWidget(print_req_btn_, 1);
  } else {
    secondary->addWidget(print_req_btn_, 1);
    secondary->addWidget(excel_btn_, 1);
  }
  col->addLayout(secondary);

  // textActivated comes only from a choice made by the user, not from changes made in code, which
  // is why set_recipes calls on_recipe_selected itself.
  connect(recipe_menu_, &QComboBox::textActivated, this, &ProductionOrderForm::on_recipe_selected);
  // textChanged also comes when code changes the text, so clearing the field after a run resets
  // the preview and the confirm button without a further call.
  connect(qty_entry_, &QLineEdit::textChanged, this, [this](const QString&) { update_preview(); });
  connect(confirm_btn_, &QPushButton::clicked, this, &ProductionOrderForm::create_production_order);
  connect(excel_btn_, &QPushButton::clicked, this, &ProductionOrderForm::export_requirements_excel);
  connect(print_req_btn_, &QPushButton::clicked, this, &ProductionOrderForm::print_requirements);
  return panel;
}

// Reads nothing from the database; rows come in through load_production_orders, which the refresh
// button calls as well.
QWidget* ProductionOrderForm::build_history_panel(const ComponentScaling& scale) {
  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("table_panel"));
  ui_style::style_panel(panel, ColorPair("white", "#242424"), 15);
  auto* col = new QVBoxLayout(panel);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(20, 10, 20, 10);
  QLabel* title = field_label(panel, _(QStringLiteral("mfg_history_title")), 16, true, is_ltr_);
  auto* refresh = new QPushButton(ui::caption(_(QStringLiteral("refresh"))), panel);
  refresh->setObjectName(QStringLiteral("history_refresh_btn"));
  refresh->setFont(cairo_font(kButtonFont));
  ui_style::hold_height(refresh, 32);
  refresh->setMinimumWidth(100);
  refresh->setAutoDefault(false);
  if (scale.widget) {
    scale.widget(title, std::nullopt, std::nullopt, 16, true);
    scale.widget(refresh, 32, std::nullopt, kButtonFont, false);
  }
  if (is_ltr_) {
    bar->addWidget(title);
    bar->addStretch(1);
    bar->addWidget(refresh);
  } else {
    bar->addWidget(refresh);
    bar->addStretch(1);
    bar->addWidget(title);
  }
  col->addLayout(bar);
  connect(refresh, &QPushButton::clicked, this, &ProductionOrderForm::load_production_orders);

  TableOptions options;
  options.row_height = 32;
  options.font_size = 11;
  options.header_font_size = 12;
  const QStringList columns = {"date", "product", "qty", "unit_cost", "cost"};
  history_tree_ = new CustomTreeTable(panel, columns, options);
  history_tree_->setObjectName(QStringLiteral("history_tree"));
  // The currency symbol is read once and put in the two money headings, so a symbol changed later
  // shows only when the panel is built anew.
  const QString symbol = QStringLiteral(" (") + get_currency_symbol() + QLatin1Char(')');
  history_tree_->heading(QStringLiteral("date"), _(QStringLiteral("crm_sl_col_datetime")));
  history_tree_->heading(QStringLiteral("product"), _(QStringLiteral("mfg_col_product")));
  history_tree_->heading(QStringLiteral("qty"), _(QStringLiteral("quantity")));
  history_tree_->heading(QStringLiteral("unit_cost"),
                         _(QStringLiteral("mfg_col_unit_cost")) + symbol);
  history_tree_->heading(QStringLiteral("cost"), _(QStringLiteral("mfg_col_total_cost")) + symbol);
  for (const QString& c : columns) history_tree_->column(c, 120, QStringLiteral("center"));
  QStringList shown = columns;
  // Only the order on screen is reversed. The column keys stay as they are, and
  // load_production_orders goes on giving its values as date, product, qty, unit_cost, cost in
  // both directions.
  if (!is_ltr_) std::reverse(shown.begin(), shown.end());
  history_tree_->set_option(QStringLiteral("displaycolumns"), shown);
  auto* box = new QHBoxLayout;
  box->setContentsMargins(20, 0, 20, 20);
  box->addWidget(history_tree_);
  col->addLayout(box, 1);
  if (scale.table) scale.table(history_tree_);
  return panel;
}

// Defined here and not in the header because the header only forward-declares ArabicLabel, and
// turning its pointer into a QLabel* needs the full type.
QLabel* ProductionOrderForm::total_cost_label() const { return total_cost_lbl_; }

// The pointer leads into choices_, so it is good only until the next set_recipes replaces that
// vector. Fetch it again after anything that may reload the recipes.
const RecipeEntry* ProductionOrderForm::current_recipe() const {
  return current_ ? &choices_[*current_].recipe : nullptr;
}

void ProductionOrderForm::show_cost(double cost) {
  total_cost_lbl_->configure(_(QStringLiteral("mfg_estimated_cost"), {format_currency(cost)}));
}

// The quantity is left alone, so a number already typed is worked out against the new first recipe
// at once, with the stock and cost figures that came with the new choices.
void ProductionOrderForm::set_recipes(const std::vector<RecipeChoice>& choices) {
  choices_ = choices;
  // Clearing and refilling move the menu's current index several times; listeners would otherwise
  // hear of each step while the list is half filled.
  const QSignalBlocker block(recipe_menu_);
  recipe_menu_->clear();
  if (choices_.empty()) {
    recipe_menu_->addItem(_(QStringLiteral("mfg_no_active_recipes")));
    // Must come before update_preview: an index kept from the former list, say 2, would make
    // current_recipe() read past the end of the now empty choices_.
    current_.reset();
    update_preview();
    return;
  }
  for (const RecipeChoice& c : choices_) recipe_menu_->addItem(c.text);
  recipe_menu_->setCurrentIndex(0);
  on_recipe_selected(choices_.front().text);
}

void ProductionOrderForm::on_recipe_selected(const QString& choice) {
  // Cleared first, so a text that matches no choice leaves no recipe chosen instead of keeping the
  // former one.
  current_.reset();
  for (size_t i = 0; i < choices_.size(); ++i)
    if (choices_[i].text == choice) current_ = i;
  update_preview();
}

// When there is nothing to preview, the hint is a label in the same box, so the result then holds
// that one text and is not empty.
QStringList ProductionOrderForm::preview_texts() const {
  QStringList out;
  for (QLabel* l : preview_box_->findChildren<QLabel*>()) out << l->text();
  return out;
}

// Rebuilds everything from the current recipe and the quantity field, so it can be called at any
// time and in any order with the changes that led to it. It reads no database: the stock it
// compares with is the one held in choices_.
void ProductionOrderForm::update_preview() {
  // takeAt hands the item over to the caller, and a layout item does not own its widget, so both
  // are deleted. The stretch has no widget; deleting its null pointer does nothing.
  while (QLayoutItem* item = preview_rows_->takeAt(0)) {
    // Deleted at once: a row left for later would still be drawn under the new ones.
    delete item->widget();
    delete item;
  }
  const RecipeEntry* recipe = current_recipe();
  // Text that cannot be read as a quantity counts as 0 and leads to the hint. The test is written
  // as !(qty > 0), which also turns away a NaN, where qty <= 0 would let it through.
  const double qty = parse_quantity(qty_entry_->text()).value_or(0);
  // Without a quantity there is nothing to compare with the stock yet.
  if (!recipe || recipe->items.empty() || !(qty > 0)) {
    auto* hint = new ArabicLabel(preview_box_, _(QStringLiteral("mfg_no_recipe_selected")));
    hint->setFont(cairo_font(12));
    hint->setWordWrap(true);
    hint->setAlignment(start_align(is_ltr_));
    ui_style::set_text_color(hint, ColorPair("#7f8c8d"));
    preview_rows_->addWidget(hint);
    preview_rows_->addStretch(1);
    // This early exit has to reset the button and the cost too, or those of the last valid
    // quantity would stay on beside the hint.
    confirm_btn_->setEnabled(false);
    show_cost(0);
    return;
  }
  const Preview preview = consumption_preview(*recipe, qty);
  const QString lang = translator().current_language();
  for (const PreviewRow& row : preview.rows) {
    const RecipeLine& line = *row.line;
    // A material that no longer exists is named by its barcode; the sufficient flag chooses the
    // wording only for materials that were found.
    const QString status = line.missing
                               ? _(QStringLiteral("mfg_material_not_found"), {line.barcode})
                               : _(row.sufficient ? QStringLiteral("mfg_status_ok")
                                                  : QStringLiteral("mfg_status_insufficient"));
    // Gives the name with the amount needed, then the stock, then the status: needing 3 with 10 in
    // stock puts 3 before the slash and 10 after it. The name is isolated so that one in another
    // script does not reorder the numbers next to it.
    const QString text =
        colon_line(isolated(material_display_name(line, lang)), format_quantity(row.needed)) +
        QStringLiteral(" / ") + _(QStringLiteral("stock")) + QLatin1Char(' ') +
        format_quantity(line.stock) + QStringLiteral(" — ") + status;
    auto* label = new QLabel(in_interface_direction(text), preview_box_);
    label->setFont(cairo_font(11));
    label->setWordWrap(true);
    label->setAlignment(start_align(is_ltr_));
    // Keeps the result on the label itself, so it can be read back without comparing text colours.
    label->setProperty("sufficient", row.sufficient);
    ui_style::set_text_color(label, row.sufficient ? kSuccess : kDanger);
    preview_rows_->addWidget(label);
  }
  preview_rows_->addStretch(1);
  show_cost(preview.total_cost);
  confirm_btn_->setEnabled(preview.can_run);
}

// The preview is only a forecast from figures loaded earlier, so the answer of the run itself is
// checked in full here, even though the button was enabled. On a refusal or an exception the
// quantity stays in the field for another try.
void ProductionOrderForm::create_production_order() {
  const RecipeEntry* recipe = current_recipe();
  if (!recipe) return;
  // A user id of 0 means no id and is passed on as std::nullopt; the name goes along in either
  // case.
  ProductionRequest request{*recipe, qty_entry_->text(),
                            user_.id ? std::optional<qint64>(user_.id) : std::nullopt,
                            user_.full_name};
  ProductionResult result;
  try {
    // The namespace has to be written out: inside this method the plain name would find the member
    // function, which hides the free one.
    result = manufacturing::create_production_order(open_connection, request);
  } catch (const std::exception& e) {
    show_error(window(), _(QStringLiteral("error")),
               _(QStringLiteral("mfg_order_error"), {QString::fromUtf8(e.what())}));
    return;
  }
  if (result.refusal) {
    switch (*result.refusal) {
      case ProductionRefusal::InvalidQuantity:
        show_error(window(), _(QStringLiteral("error")), _(QStringLiteral("mfg_invalid_qty")));
        break;
      // value(0) gives an empty string if the list holds no name, where indexing with [0] would go
      // out of bounds.
      case ProductionRefusal::MaterialNotFound:
        show_error(window(), _(QStringLiteral("error")),
                   _(QStringLiteral("mfg_material_not_found"), {result.names.value(0)}));
        break;
      case ProductionRefusal::FinishedNotFound:
        show_error(window(), _(QStringLiteral("error")),
                   _(QStringLiteral("mfg_finished_not_found")));
        break;
      // Names every short material in result.names in one message: with a comma as the translated
      // separator, two names A and B are shown as "A, B".
      case ProductionRefusal::Shortage:
        show_error(window(), _(QStringLiteral("error")),
                   _(QStringLiteral("mfg_insufficient_stock_error"),
                     {result.names.join(_(QStringLiteral("list_separator")) + QLatin1Char(' '))}));
        break;
    }
    return;
  }
  // Committed: the field empties and the figures reload before anything else can fail.
  qty_entry_->clear();
  // `recipe` must not be used from here on: a slot may call set_recipes and replace the vector it
  // points into.
  emit production_done();
  load_production_orders();
  show_info(window(), _(QStringLiteral("success")), _(QStringLiteral("mfg_order_success")));
}

// A value comes back only when there was no refusal. Both callers rely on this as proof that a
// recipe is chosen and dereference current_recipe() without a test of their own.
std::optional<Requirements> ProductionOrderForm::requirements_or_message() {
  const Requirements req = compute_requirements(current_recipe(), qty_entry_->text());
  if (!req.refusal) return req;
  switch (*req.refusal) {
    case RequirementsRefusal::NoRecipe:
      show_info(window(), _(QStringLiteral("info")), _(QStringLiteral("mfg_no_recipe_selected")));
      break;
    case RequirementsRefusal::InvalidQuantity:
      show_error(window(), _(QStringLiteral("error")), _(QStringLiteral("mfg_invalid_qty")));
      break;
    // Having nothing short is a good outcome, so it is told as information, not as an error; there
    // is still no list to print or export.
    case RequirementsRefusal::NoShortage:
      show_info(window(), _(QStringLiteral("info")), _(QStringLiteral("mfg_no_shortage_to_print")));
      break;
  }
  return std::nullopt;
}

void ProductionOrderForm::print_requirements() {
  const auto req = requirements_or_message();
  if (!req) return;
  try {
    // Fetched inside the try block, so a failure to get the printer system is reported in the same
    // message as a failed print.
    platform::PrinterSystem& printers = printers_();
    const QString recipe = current_recipe()->finished_name;
    printing::send_document(
        window(), printers, {},
        printing::document_file_name(_(QStringLiteral("mfg_requirements_print_title"))),
        [&](const printing::PrintTarget& target) {
          printing::print_materials_requirements(recipe, req->quantity, req->items, printers,
                                                 target);
        });
  } catch (const std::exception& e) {
    show_error(window(), _(QStringLiteral("error")),
               _(QStringLiteral("mfg_print_requirements_error"), {QString::fromUtf8(e.what())}));
  }
}

// The workbook goes into the application's base directory, under a name made from the recipe and
// the current time. It is opened only after writing has finished; if writing throws, the message
// appears and nothing is opened.
void ProductionOrderForm::export_requirements_excel() {
  const auto req = requirements_or_message();
  if (!req) return;
  try {
    const QString name = current_recipe()->finished_name;
    const RequirementsSheet sheet = requirements_sheet(name, req->quantity, req->items);
    const QString path =
        QDir(get_app_base_dir()).filePath(requirements_file_name(name, clock::now()));
    write_requirements_xlsx(sheet, path);
    platform::shell_open(path);
  } catch (const std::exception& e) {
    show_error(window(), _(QStringLiteral("error")),
               _(QStringLiteral("mfg_export_excel_error"), {QString::fromUtf8(e.what())}));
  }
}

// The old rows go before the database is read, so a failed read leaves no outdated figures on
// show. The failure is only logged: this also runs right after a stored run, whose success message
// must still follow.
void ProductionOrderForm::load_production_orders() {
  for (const QString& id : history_tree_->get_children()) history_tree_->delete_item(id);
  try {
    auto conn = connect_db();
    for (const ProductionHistoryRow& r : load_production_history(conn))
      history_tree_->insert({r.date, r.finished_name, format_quantity(r.produced_qty),
                             format_amount(r.unit_cost), format_amount(r.total_cost)});
  } catch (const std::exception& e) {
    fprintf(stderr, "Error loading production orders: %s\n", e.what());
  }
}

}  // namespace pos::manufacturing
