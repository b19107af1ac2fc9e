/*
 * Builds the input fields of one purchase line and keeps product, unit and cost in step. Typing in
 * the search fills p_results_, and a click or Return hands one of those rows to select_product,
 * which fills cost, prices and units. A unit choice first converts the cost field and then
 * refreshes the piece cost, with cost_per_bulk_ recording which unit the field is in.
 * purchase_entry reads the fields out as text, load_line puts an existing line back, and
 * reset_after_add empties the row for the next one. Layout is separate: place_groups spreads the
 * two field groups over one or two rows as the width changes.
 */
#include "inventory/entry_row.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/colon_label.h"
#include "core/db.h"
#include "core/format.h"
#include "core/translator.h"
#include "inventory/inventory_style.h"
#include "ui/focus_return.h"
#include "ui/fonts.h"
#include "ui/message_box.h"
#include "ui/search_list.h"
#include "ui/select_on_focus.h"
#include "ui/text_direction.h"
#include "ui/themed_style.h"
#include "ui/widget_style.h"

namespace pos::inventory {

namespace {

// The optional fields and the settings that show them ("1", the default) or hide them.
struct Visibility {
  const char* setting;
  // A pointer to member, so the table can name a field and the constructor's loop resolve it on
  // the row being built.
  QLineEdit* EntryRow::*field;
};

// Translates the key and drops colons from the end only, the plain and the full-width one. The
// loop takes several: "Qty::" becomes "Qty".
QString caption_text(const char* key) {
  QString text = _(QString::fromLatin1(key));
  // "Search product:" reads as a caption without its colon; ":منتج بحث" keeps its own.
  while (text.endsWith(QLatin1Char(':')) || text.endsWith(QChar(0xFF1A))) text.chop(1);
  return text;
}

}  // namespace

// The order of the steps matters: place_groups measures both groups and the add button without
// null checks, and next_fields lists the finished inputs, so the fields come first, then the
// placing, then the result list. The list gets page as its parent, not this row.
EntryRow::EntryRow(QWidget* parent, QWidget* page, bool is_ltr, const QString& unit_default,
                   ScaleRegistrar scale)
    : QFrame(parent), is_ltr_(is_ltr), unit_default_(unit_default), scale_(std::move(scale)) {
  setObjectName(QStringLiteral("input_panel"));
  ui_style::style_panel(this, kBlockColor, 15);
  rows_ = new QVBoxLayout(this);
  rows_->setContentsMargins(15, 6, 15, 6);
  rows_->setSpacing(4);
  first_ = start_row(is_ltr, 4);
  second_ = start_row(is_ltr, 4);
  rows_->addLayout(first_);
  rows_->addLayout(second_);

  main_group_ = new QWidget(this);
  QHBoxLayout* main = start_row(is_ltr, 4);
  main_group_->setLayout(main);
  p_search_ = field_entry(main_group_, main, "p_search", "inv_product_search_label", 0);
  p_search_->setPlaceholderText(_(QStringLiteral("inv_product_search_placeholder")));
  p_search_->setMinimumWidth(150);
  p_search_->setMaximumWidth(300);
  // The row's layout holds the wrapper made by labeled_field, not the input itself, so the stretch
  // must be set on the wrapper to have an effect.
  main->setStretchFactor(p_search_->parentWidget(), 1);
  p_qty_ = field_entry(main_group_, main, "p_qty", "inv_qty_placeholder", 80);
  p_unit_combo_ = new QComboBox(main_group_);
  p_unit_combo_->setObjectName(QStringLiteral("p_unit_combo"));
  p_unit_combo_->setFont(cairo_font(11));
  ui_style::hold_height(p_unit_combo_, 36);
  p_unit_combo_->setMinimumWidth(100);
  // Focus by click only, so Tab passes from the quantity over the unit to the cost.
  p_unit_combo_->setFocusPolicy(Qt::ClickFocus);
  apply_text_direction(p_unit_combo_);
  scaled(scale_, p_unit_combo_, 36, 11);
  labeled_field(main_group_, main, caption_text("unit"), p_unit_combo_);
  p_cost_ = field_entry(main_group_, main, "p_cost", "inv_cost_placeholder", 80);

  unit_cost_box_ = new QWidget(main_group_);
  unit_cost_box_->setObjectName(QStringLiteral("p_unit_cost_frame"));
  auto* box = new QVBoxLayout(unit_cost_box_);
  box->setContentsMargins(2, 0, 2, 0);
  box->setSpacing(0);
  QLabel* box_caption = caption(unit_cost_box_, _(QStringLiteral("inv_unit_cost_label")), 9);
  ui_style::set_text_color(box_caption, ColorPair("orange"));
  scaled(scale_, box_caption, std::nullopt, 9);
  p_unit_cost_ent_ = entry(unit_cost_box_, "p_unit_cost_ent", QString(), is_ltr, 12);
  p_unit_cost_ent_->setFont(cairo_font(12, true));
  // A computed figure, written by calculate_unit_cost; it takes neither typing nor focus.
  p_unit_cost_ent_->setReadOnly(true);
  p_unit_cost_ent_->setFocusPolicy(Qt::NoFocus);
  p_unit_cost_ent_->setAlignment(Qt::AlignCenter);
  p_unit_cost_ent_->setFixedWidth(90);
  scaled(scale_, p_unit_cost_ent_, 36, 12, true);
  set_themed_style(p_unit_cost_ent_, QStringLiteral("QLineEdit { background: %1; color: %2; }"),
                   {ColorPair("#fcf3cf"), ColorPair("black")});
  box->addWidget(box_caption);
  box->addWidget(p_unit_cost_ent_);
  main->addWidget(unit_cost_box_);
  unit_cost_box_->hide();

  price_group_ = new QWidget(this);
  QHBoxLayout* prices = start_row(is_ltr, 4);
  price_group_->setLayout(prices);
  p_price_special_ =
      field_entry(price_group_, prices, "p_price_special", "inv_price_special_placeholder", 80);
  p_price_wholesale_ =
      field_entry(price_group_, prices, "p_price_wholesale", "inv_price_wholesale_placeholder", 80);
  p_price_semi_ =
      field_entry(price_group_, prices, "p_price_semi", "inv_price_semi_placeholder", 80);
  p_price_ = field_entry(price_group_, prices, "p_price", "inv_price_retail_placeholder", 80);
  p_expiry_ = field_entry(price_group_, prices, "p_expiry", "inv_expiry_placeholder", 100);
  // The quantity, cost and prices are filled from the product: a figure typed replaces them.
  for (QLineEdit* figure :
       {p_qty_, p_cost_, p_price_special_, p_price_wholesale_, p_price_semi_, p_price_})
    ui::select_all_on_focus(figure);
  // Only a hint at the format: purchase_entry passes the text on as typed.
  p_expiry_->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));

  const Visibility optional_fields[] = {
      {"field_visibility_special_price", &EntryRow::p_price_special_},
      {"field_visibility_wholesale", &EntryRow::p_price_wholesale_},
      {"field_visibility_semi_wholesale", &EntryRow::p_price_semi_},
      {"field_visibility_expiry_date", &EntryRow::p_expiry_},
  };
  // Any value but "1" hides the field. The wrapper is what gets hidden, so the caption goes with
  // its input.
  for (const Visibility& v : optional_fields) {
    // A hidden field keeps its widget and is still filled and read.
    if (get_setting(QString::fromLatin1(v.setting), QStringLiteral("1")) != QLatin1String("1")) {
      (this->*v.field)->parentWidget()->hide();
    }
  }

  add_btn_ = button(this, "add_to_list_btn", _(QStringLiteral("inv_add_short")), kSuccessColor,
                    ColorPair("#27ae60"));
  scaled(scale_, add_btn_, 36, 12, true);
  set_units(std::nullopt, 1);
  place_groups();

  results_ = new SearchList(page, is_ltr);
  results_->keep_to_field(next_fields(), SearchList::Width::Rows);
  connect(results_, &SearchList::chosen, this, [this](int i) {
    run_guarded("select_product", [&] {
      // The index comes from the list widget, so it is checked against the current results before
      // it is used.
      if (i >= 0 && i < static_cast<int>(p_results_.size())) {
        select_product(p_results_[static_cast<size_t>(i)]);
      }
    });
  });
  // textEdited fires for the user's typing but not for setText or clear, so select_product,
  // load_line and reset_after_add can write this field without starting a search.
  connect(p_search_, &QLineEdit::textEdited, this,
          [this] { run_guarded("on_p_search_change", [this] { on_p_search_change(); }); });
  // activated fires on a user's choice, not on setCurrentIndex, so set_units and load_line can
  // fill the combo without converting the cost.
  connect(p_unit_combo_, &QComboBox::activated, this, [this] {
    run_guarded("calculate_unit_cost", [this] {
      // The conversion must come first: calculate_unit_cost reads the cost field as the price of
      // the unit now chosen.
      follow_unit_with_cost();
      calculate_unit_cost();
    });
  });
  connect(p_cost_, &QLineEdit::textEdited, this,
          [this] { run_guarded("calculate_unit_cost", [this] { calculate_unit_cost(); }); });
  connect(add_btn_, &QPushButton::clicked, this, &EntryRow::add_requested);
  // Return in any of these fields asks for the line to be added. The search field is left out
  // because its Return chooses a product in handle_p_keys.
  for (QLineEdit* e : {p_qty_, p_cost_, p_price_, p_price_special_, p_price_wholesale_,
                       p_price_semi_, p_expiry_}) {
    connect(e, &QLineEdit::returnPressed, this, &EntryRow::add_requested);
  }
  p_search_->installEventFilter(this);
}

// Stacks a small caption over the input in a wrapper, adds the wrapper to the row and returns it.
// Afterwards the input's parentWidget() is that wrapper, which the constructor relies on for
// stretching and hiding.
QWidget* EntryRow::labeled_field(QWidget* parent, QHBoxLayout* row, const QString& caption_text,
                                 QWidget* input) {
  auto* wrap = new QWidget(parent);
  auto* layout = new QVBoxLayout(wrap);
  layout->setContentsMargins(2, 0, 2, 0);
  layout->setSpacing(0);
  QLabel* label = caption(wrap, caption_text, 9);
  ui_style::set_text_color(label, ColorPair("#666666", "#aaaaaa"));
  scaled(scale_, label, std::nullopt, 9);
  // AlignAbsolute stops Qt from swapping left and right in a right-to-left layout; the side is
  // already chosen here from is_ltr_.
  label->setAlignment(Qt::AlignAbsolute | (is_ltr_ ? Qt::AlignLeft : Qt::AlignRight));
  input->setParent(wrap);
  layout->addWidget(label);
  layout->addWidget(input);
  row->addWidget(wrap);
  return wrap;
}

// Makes a captioned text field and returns the input, not its wrapper. name becomes the field's
// name, key is the caption's translation key, and a width of 0 sets no minimum.
QLineEdit* EntryRow::field_entry(QWidget* parent, QHBoxLayout* row, const char* name,
                                 const char* key, int width) {
  QLineEdit* e = entry(parent, name, QString(), is_ltr_, 12);
  if (width > 0) e->setMinimumWidth(width);
  scaled(scale_, e, 36, 12);
  labeled_field(parent, row, caption_text(key), e);
  return e;
}

// The width everything would need on one row, worked out from size hints and so independent of the
// present placing. With groups of 600 and 420, an add button of 80, no import button and side
// margins of 15, it is 600 + 420 + 80 + 24 + 30 = 1154: a row 1100 wide wraps, one 1200 wide does
// not.
int EntryRow::needed_width() const {
  const QMargins m = rows_->contentsMargins();
  const int import = import_btn_ ? import_btn_->sizeHint().width() + 4 : 0;
  return main_group_->sizeHint().width() + price_group_->sizeHint().width() +
         add_btn_->sizeHint().width() + import + 24 + m.left() + m.right();
}

// Reports the width of the wrapped form even while everything is on one row. The inherited hint
// would then count both groups side by side and a parent layout could not make the row narrow
// enough to wrap. With a first row of 500 + 60 + 8 = 568 and a second of 400, the result is 568 +
// 30 = 598; the height stays the inherited one.
QSize EntryRow::minimumSizeHint() const {
  const QMargins m = rows_->contentsMargins();
  const int import = import_btn_ ? import_btn_->minimumSizeHint().width() + 4 : 0;
  const int first =
      main_group_->minimumSizeHint().width() + add_btn_->minimumSizeHint().width() + import + 8;
  const int second = price_group_->minimumSizeHint().width();
  QSize size = QFrame::minimumSizeHint();
  size.setWidth(std::max(first, second) + m.left() + m.right());
  return size;
}

void EntryRow::place_groups() {
  // Sale prices and expiry follow the purchase price on the first row while it fits, and take
  // a row of their own below it otherwise; the add button stays at the end of the first row.
  // Taken items are wrappers the layout made; the widgets themselves stay.
  while (first_->count() > 0) delete first_->takeAt(0);
  while (second_->count() > 0) delete second_->takeAt(0);
  // An exact fit stays on one row. The flag is kept so that resizeEvent can tell when the answer
  // changes.
  wrapped_ = width() > 0 && needed_width() > width();
  first_->addWidget(main_group_);
  if (!wrapped_) first_->addWidget(price_group_);
  first_->addStretch(1);
  // Aligned to the bottom, the buttons stand level with the inputs and not with the captions above
  // them.
  if (import_btn_) first_->addWidget(import_btn_, 0, Qt::AlignBottom);
  first_->addWidget(add_btn_, 0, Qt::AlignBottom);
  if (wrapped_) {
    second_->addWidget(price_group_);
    second_->addStretch(1);
  }
}

QList<QWidget*> EntryRow::next_fields() const {
  QList<QWidget*> fields{p_qty_,           p_unit_combo_,    p_cost_,
                         p_unit_cost_ent_, p_price_special_, p_price_wholesale_,
                         p_price_semi_,    p_price_,         p_expiry_,
                         add_btn_};
  // The import button arrives after construction, so the list is shorter until set_import_button
  // has run.
  if (import_btn_) fields << import_btn_;
  return fields;
}

// The result list got its fields in the constructor, before this button existed, so it needs them
// again. The button also adds to the needed width, which may push the prices onto the second row.
// Placing it in the layout makes it a child of this row.
void EntryRow::set_import_button(QWidget* button) {
  import_btn_ = button;
  results_->keep_to_field(next_fields(), SearchList::Width::Rows);
  place_groups();
}

void EntryRow::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  // Rebuilds the rows only when the fit changes, not on every resize step.
  if ((needed_width() > width()) != wrapped_) place_groups();
}

// Fills the combo with the piece unit and, if there is one, the bulk unit, and selects the piece.
// It also marks the cost field as a piece cost without converting it, so callers must have put a
// piece cost there or left it empty. The factor is kept while the piece is selected, ready for a
// later switch to bulk.
void EntryRow::set_units(const std::optional<BulkUnit>& bulk, qint64 factor) {
  p_unit_combo_->clear();
  p_unit_combo_->addItem(unit_default_);
  if (bulk) p_unit_combo_->addItem(bulk->label);
  p_unit_combo_->setCurrentIndex(0);
  unit_factor_ = factor;
  cost_per_bulk_ = false;
}

// True when a supplier is given; a blank text or a source that was never set counts as none. The
// warning comes only when the search holds text, so emptying the field without a supplier stays
// silent. Clearing it here does not lead back into on_p_search_change, since clear() emits no
// textEdited.
bool EntryRow::supplier_first() {
  const QString supplier = supplier_text_ ? supplier_text_() : QString();
  if (!supplier.trimmed().isEmpty()) return true;
  if (!p_search_->text().trimmed().isEmpty()) {
    show_warning(window(), _(QStringLiteral("warning")),
                 _(QStringLiteral("inv_select_supplier_first")));
    p_search_->clear();
    results_->close_list();
    emit supplier_missing();
  }
  return false;
}

void EntryRow::on_p_search_change() {
  if (!supplier_first()) return;
  const QString text = p_search_->text();
  if (text.isEmpty()) {
    results_->close_list();
    return;
  }
  auto conn = connect_db();
  p_results_ = search_purchase_products(conn, text);
  // The highlight is an index into the previous results, so it goes back to none with each new
  // search.
  p_selected_idx_ = -1;
  if (p_results_.empty()) {
    results_->close_list();
    return;
  }
  const QString lang = translator().current_language();
  // Both lists run parallel to p_results_: row i shown is product i, the index that chosen,
  // set_highlight and Return work with. Skipping a product here would select the wrong one.
  QStringList names;
  QStringList stocks;
  for (const PurchaseProduct& p : p_results_) {
    names << p.display_name(lang);
    // A long name gives way; the stock is what the buyer looks for.
    stocks << QStringLiteral(" (") + colon_line(_(QStringLiteral("stock")), p.stock_text) +
                  QLatin1Char(')');
  }
  results_->show_rows(p_search_, names, stocks);
}

// True means the key is used up and the search field must not see it.
bool EntryRow::handle_p_keys(int key) {
  if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_Return && key != Qt::Key_Enter) {
    return false;
  }
  // Without a supplier the key is swallowed, whether or not a warning was shown.
  if (!supplier_first()) return true;
  const int n = static_cast<int>(p_results_.size());
  // With no results Return is swallowed, while Up and Down go on to the field.
  if (n == 0) return key == Qt::Key_Return || key == Qt::Key_Enter;
  if (key == Qt::Key_Up || key == Qt::Key_Down) {
    p_selected_idx_ = step_highlight(p_selected_idx_, n, key == Qt::Key_Down);
    results_->set_highlight(p_selected_idx_);
    return true;
  }
  // return_choice may name no row; nothing is selected then, but Return still counts as handled.
  if (const auto i = return_choice(p_selected_idx_, n)) {
    select_product(p_results_[static_cast<size_t>(*i)]);
  }
  return true;
}

// product may refer to an element of p_results_, so nothing called from here may replace that
// vector while this runs. Writing the search text is harmless, as setText starts no search.
// Quantity and expiry keep what was typed.
void EntryRow::select_product(const PurchaseProduct& product) {
  selected_ = product;
  p_search_->setText(product.display_name(translator().current_language()));
  // A line back from Edit keeps what it cost a piece; a fresh one starts from the stored cost.
  p_cost_->setText(format_amount_plain(edited_piece_cost_.value_or(product.cost)));
  p_price_->setText(format_amount_plain(product.price));
  p_price_special_->setText(format_amount_plain(product.special));
  p_price_wholesale_->setText(format_amount_plain(product.wholesale));
  p_price_semi_->setText(format_amount_plain(product.semi));
  const auto bulk = parse_bulk_unit(product.unit);
  // Comes after the cost was written: it declares the field a piece cost, which both the stored
  // and the edited figure are. A product without a bulk unit gets factor 1.
  set_units(bulk, bulk ? bulk->factor : 1);
  // The piece unit is chosen again, so a box left from the previous product goes.
  unit_cost_box_->hide();
  results_->close_list();
  p_search_->setFocus();
}

void EntryRow::follow_unit_with_cost() {
  const bool bulk = p_unit_combo_->currentText() != unit_default_;
  // activated also fires when the same unit is picked again. Without this check the cost would be
  // converted a second time.
  if (bulk == cost_per_bulk_) return;
  cost_per_bulk_ = bulk;
  // The field keeps what the goods cost, in the unit now chosen; a text that is no number stays.
  if (const auto cost = unit_cost_in(p_cost_->text(), unit_factor_, bulk))
    p_cost_->setText(format_amount_plain(*cost));
}

// Shows the piece cost beside the purchase price while a bulk unit is chosen and hides it for the
// piece. If unit_piece_cost finds no figure in the cost text, the box is blanked so that no
// earlier figure stays.
void EntryRow::calculate_unit_cost() {
  const bool bulk = p_unit_combo_->currentText() != unit_default_;
  if (!bulk) {
    unit_cost_box_->hide();
    return;
  }
  unit_cost_box_->show();
  const auto piece = unit_piece_cost(p_cost_->text(), unit_factor_);
  p_unit_cost_ent_->setText(piece ? format_amount(*piece) : QString());
}

// Collects raw texts without checking them. The barcode is set only when a product is selected, so
// a name typed freely goes out without one. The unit label travels with the default label, and a
// difference between the two marks a bulk unit.
PurchaseEntry EntryRow::purchase_entry() const {
  PurchaseEntry e;
  e.supplier_text = supplier_text_ ? supplier_text_() : QString();
  if (selected_) e.barcode = selected_->barcode;
  e.name = p_search_->text();
  e.qty_text = p_qty_->text();
  e.cost_text = p_cost_->text();
  e.unit_label = p_unit_combo_->currentText();
  e.unit_default = unit_default_;
  e.unit_factor = unit_factor_;
  e.price_text = p_price_->text();
  e.special_text = p_price_special_->text();
  e.wholesale_text = p_price_wholesale_->text();
  e.semi_text = p_price_semi_->text();
  e.expiry_text = p_expiry_->text();
  return e;
}

void EntryRow::load_line(const PurchaseLine& line) {
  p_search_->setText(line.name);
  p_qty_->setText(format_amount_plain(line.qty));
  p_cost_->setText(format_amount_plain(line.cost));
  p_price_->setText(format_amount_plain(line.price));
  p_price_special_->setText(format_amount_plain(line.special));
  p_price_wholesale_->setText(format_amount_plain(line.wholesale));
  p_price_semi_->setText(format_amount_plain(line.semi));
  p_expiry_->setText(line.expiry_date);
  // The selection is rebuilt from the line with barcode and name only; its other members keep
  // their defaults. That is enough for purchase_entry, which takes just the barcode from it. A
  // line without a barcode leaves no selection.
  selected_.reset();
  if (!line.barcode.isEmpty()) {
    PurchaseProduct own;
    own.barcode = line.barcode;
    own.name = line.name;
    selected_ = own;
  }
  // Stays until the next load_line or reset_after_add, so choosing a product again, even a
  // different one, still fills in this piece cost.
  edited_piece_cost_ = line.piece_cost;
  results_->close_list();
  if (!line.unit_label.isEmpty() && line.unit_label != unit_default_) {
    p_unit_combo_->clear();
    p_unit_combo_->addItems({unit_default_, line.unit_label});
    p_unit_combo_->setCurrentIndex(1);
    unit_factor_ = line.unit_factor;
    // The line's cost is for the bulk unit. With false here, a box cost of 24 would stay 24 on
    // switching to the piece, because follow_unit_with_cost would see no change of unit.
    cost_per_bulk_ = true;
    // Called by hand, since setCurrentIndex and setText trigger neither of the handlers that
    // normally refresh the piece cost.
    calculate_unit_cost();
  } else {
    set_units(std::nullopt, 1);
    unit_cost_box_->hide();
  }
  p_qty_->setFocus();
}

void EntryRow::reset_after_add() {
  for (QLineEdit* e : {p_search_, p_qty_, p_cost_, p_price_, p_price_special_, p_price_wholesale_,
                       p_price_semi_, p_expiry_}) {
    e->clear();
  }
  selected_.reset();
  // Left set, it would replace the stored cost of the next product chosen.
  edited_piece_cost_.reset();
  set_units(std::nullopt, 1);
  unit_cost_box_->hide();
  results_->close_list();
  ui::return_focus(p_search_, ui::FocusReturn().after(0));
}

bool EntryRow::eventFilter(QObject* watched, QEvent* event) {
  // The list lies over the rows below it: it goes when the user works elsewhere.
  if (watched == p_search_ && event->type() == QEvent::FocusOut) results_->close_list();
  // The filter sees the key before the field does. Returning true keeps a handled Return from also
  // reaching the line edit; other keys pass on and type as usual.
  if (watched == p_search_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    bool handled = false;
    run_guarded("handle_p_keys", [&] { handled = handle_p_keys(key); });
    if (handled) return true;
  }
  return QFrame::eventFilter(watched, event);
}

}  // namespace pos::inventory
