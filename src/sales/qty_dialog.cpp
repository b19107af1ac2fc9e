/*
 * Asks for the unit, quantity and price of one product and puts the confirmed line into the cart.
 * open() splits the raw line name into product and unit, looks up the unit prices, and only then
 * creates the window and fills it through build(). Enter leads from the quantity to the price and
 * from there to confirm(), which either refuses the input and keeps the dialog open or writes the
 * line and closes it. The object is a child of its window and is deleted with it, while the cart
 * is held by a weak pointer because it may go away first.
 */
#include "sales/qty_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalog/logic/product_lookup.h"
#include "core/db.h"
#include "core/text.h"
#include "core/translator.h"
#include "sales/cart_flow.h"
#include "sales/cart_panel.h"
#include "sales/cart_table.h"
#include "sales/customer_search.h"
#include "sales/logic/cart.h"
#include "sales/sales_tab_style.h"
#include "ui/caption.h"
#include "ui/custom_tree_table.h"
#include "ui/focus_return.h"
#include "ui/message_box.h"
#include "ui/modal_window.h"
#include "ui/option_menu.h"
#include "ui/select_on_focus.h"
#include "ui/widget_style.h"

namespace pos::sales {

namespace {

// Stored form of the piece unit: the key of that choice in the unit list, and the unit a line gets
// when the field is left blank.
const QString kPiece = QString::fromUtf8(kPieceUnit);

// A row from the reading start: the label first, the field after it.
QHBoxLayout* field_row(QVBoxLayout* parent, const QString& label_text, int vertical) {
  auto* row = new QHBoxLayout();
  const bool ltr = is_ltr();
  row->setDirection(ltr ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft);
  row->setContentsMargins(20, vertical, 20, vertical);
  auto* label = new QLabel(label_text);
  label->setFont(cairo_font(14));
  label->setFixedWidth(100);
  label->setAlignment((ltr ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
  row->addWidget(label);
  // Adding the row to the parent layout also gives the label its parent widget. The caller then
  // adds its field to the returned row, which places it after the label.
  parent->addLayout(row);
  return row;
}

// The starting text doubles as the placeholder, so a field that has been emptied still shows the
// value it began with.
QLineEdit* number_entry(const QString& text) {
  auto* entry = new QLineEdit(text);
  entry->setPlaceholderText(text);
  entry->setFont(cairo_font(14));
  entry->setMinimumWidth(120);
  ui_style::hold_height(entry, 35);
  entry->setAlignment(Qt::AlignCenter);
  ui::select_all_on_focus(entry);
  return entry;
}

}  // namespace

QtyPriceDialog::QtyPriceDialog(CartFlow* cart, ModalWindow* dialog)
    : QObject(dialog), cart_(cart), dialog_(dialog) {}

QtyPriceDialog* QtyPriceDialog::open(QWidget* page, CartFlow* cart, const QString& product_name_raw,
                                     double price, const QString& barcode,
                                     const std::optional<QString>& edit_row) {
  // The raw name may carry the unit. The lookup needs the bare product name, and confirm() joins
  // the two again.
  const LineUnit split = split_line_name(product_name_raw);
  std::optional<catalog::UnitPrices> product;
  {
    auto conn = connect_db();
    product = catalog::find_unit_prices(conn, barcode, split.product_name);
  }
  auto* dialog = new ModalWindow(page, _("qty_dialog_title"), 450, 400);
  auto* self = new QtyPriceDialog(cart, dialog);
  self->product_name_ = split.product_name;
  self->unit_ = split.unit;
  // A barcode handed in wins over the one found. The product's own is used only when none came in
  // and the lookup succeeded; with neither, the barcode stays empty.
  self->barcode_ = barcode.isEmpty() && product ? product->barcode : barcode;
  self->product_ = product;
  self->edit_row_ = edit_row;
  // build() reads the name, the unit, the product and the edited row, so it runs after all of them
  // are set.
  self->build(price);
  return self;
}

void QtyPriceDialog::build(double price) {
  QVBoxLayout* body = dialog_->content_layout();
  auto* title = new QLabel(_("product_label", {product_name_}));
  title->setFont(cairo_font(14, true));
  title->setAlignment(Qt::AlignCenter);
  // A long product name takes a second line rather than widening the dialog past its edge.
  title->setWordWrap(true);
  title->setContentsMargins(0, 15, 0, 15);
  body->addWidget(title);

  QHBoxLayout* unit_row = field_row(body, _("qty_dialog_unit_label"), 5);
  if (product_ && product_->can_sell_carton) {
    unit_combo_ = new QComboBox();
    unit_combo_->setEditable(true);
    // The units show in the interface language; the line keeps their stored form.
    const QString carton = carton_unit_name(product_->unit);
    add_choices(unit_combo_,
                {{kPiece, _("piece")}, {carton, shown_unit(carton, product_->unit_names)}});
    // A unit that is not among the two choices is shown as plain text, so the line keeps it unless
    // the cashier changes it.
    if (!choose_key(unit_combo_, unit_)) unit_combo_->setCurrentText(unit_);
    unit_combo_->setFont(cairo_font(14));
    ui_style::hold_height(unit_combo_, 35);
    unit_row->addWidget(unit_combo_, 1);
    // Connected after the first choice is made. Earlier, that choice would call on_unit_change()
    // while price_entry_ is still null.
    connect(unit_combo_, &QComboBox::currentTextChanged, this,
            guarded([this] { on_unit_change(); }));
  } else {
    auto* piece = new QLabel(_("piece"));
    piece->setFont(cairo_font(14, true));
    piece->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    unit_row->addWidget(piece, 1);
  }

  QString qty_text = QStringLiteral("1");
  if (edit_row_ && cart_) {
    // If the edited row is no longer in the cart, the quantity stays at 1.
    if (const auto line = cart_->line(*edit_row_)) qty_text = number_text(line->quantity);
  }
  qty_entry_ = number_entry(qty_text);
  // Replaces the placeholder set by number_entry: when a line of 3 is edited, the field starts at
  // 3, but once emptied it shows 1.
  qty_entry_->setPlaceholderText(QStringLiteral("1"));
  field_row(body, _("qty_label"), 10)->addWidget(qty_entry_, 1);
  price_entry_ = number_entry(two_decimals(price));
  field_row(body, _("price_label"), 10)->addWidget(price_entry_, 1);

  auto* buttons = new QHBoxLayout();
  buttons->setDirection(is_ltr() ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft);
  buttons->setContentsMargins(10, 25, 10, 25);
  buttons->setSpacing(10);
  auto* ok = new QPushButton(ui::caption(_("qty_dialog_confirm_btn")));
  ok->setObjectName(QStringLiteral("qty_confirm"));
  ok->setFixedWidth(140);
  ok->setFont(cairo_font(14, true));
  style_button(ok, ColorPair("#720eec"), ColorPair("#5f0dc7"));
  ui_style::hold_height(ok, 40);
  auto* cancel = new QPushButton(ui::caption(_("qty_dialog_cancel_btn")));
  cancel->setObjectName(QStringLiteral("qty_cancel"));
  cancel->setFixedWidth(120);
  cancel->setFont(cairo_font(14, true));
  style_button(cancel, ColorPair("#e74c3c"), ColorPair("#c0392b"));
  ui_style::hold_height(cancel, 40);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addStretch(1);
  body->addLayout(buttons);
  body->addStretch(1);
  dialog_->heighten_to_content();
  connect(ok, &QPushButton::clicked, this, guarded([this] { confirm(); }));
  connect(cancel, &QPushButton::clicked, this, guarded([this] { on_cancel(); }));

  qty_entry_->installEventFilter(this);
  price_entry_->installEventFilter(this);
  // Escape closes the dialog through its own stack; the cashier is back in the barcode field.
  QPointer<CartFlow> cart = cart_;
  // The lambda keeps its own weak copy of the cart instead of using this object, which is being
  // destroyed together with the window.
  connect(dialog_, &QObject::destroyed, [cart] {
    if (cart) cart->restore_focus();
  });
  // At once, so a key typed with the Enter that opened the dialog replaces the "1".
  ui::return_focus(qty_entry_, ui::FocusReturn().selecting_all());
}

bool QtyPriceDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  // Tab is caught only in the quantity field; in the price field it keeps its normal meaning.
  // Returning true consumes the key, so neither the field nor the window acts on it as well.
  if (watched == qty_entry_ && (enter || key == Qt::Key_Tab)) {
    run_guarded([this] { move_to_price(); });
    return true;
  }
  if (watched == price_entry_ && enter) {
    run_guarded([this] { on_price_return(); });
    return true;
  }
  return false;
}

QString QtyPriceDialog::current_unit() const {
  // Without a unit list the unit split from the line name is kept unchanged.
  if (!unit_combo_) return unit_;
  // A unit typed in by hand is kept as typed.
  const QString key = chosen_key(unit_combo_);
  return key.isEmpty() ? unit_combo_->currentText() : key;
}

// Puts the price of the newly chosen unit into the price field, overwriting a price typed before.
// The unit field is editable, so this also runs while a unit is being typed.
void QtyPriceDialog::on_unit_change() {
  if (!product_) return;
  // Retail prices apply when the cart is gone or has no price type set.
  const QString price_type = cart_ && !cart_->price_type().isEmpty()
                                 ? cart_->price_type()
                                 : QString::fromUtf8(catalog::kRetail);
  const auto price = unit_price(*product_, current_unit(), price_type);
  // Cleared first, so a unit without a price leaves the field empty instead of showing the price
  // of the previous unit.
  price_entry_->clear();
  if (price) price_entry_->setText(two_decimals(*price));
}

void QtyPriceDialog::move_to_price() {
  price_entry_->setFocus(Qt::TabFocusReason);
  price_entry_->selectAll();
}

void QtyPriceDialog::on_price_return() { confirm(); }

void QtyPriceDialog::confirm() {
  const QtyInput input = read_qty_input(qty_entry_->text(), price_entry_->text());
  if (input.refusal) {
    switch (*input.refusal) {
      case QtyRefusal::kNotANumber:
        show_error(dialog_->dialog_win(), _("error"),
                   _("qty_dialog_invalid", {_("value_not_a_number", {input.text})}));
        break;
      case QtyRefusal::kBlank:
        show_warning(dialog_->dialog_win(), _("warning"), _("qty_dialog_blank"));
        break;
      case QtyRefusal::kQtyNotAboveZero:
        show_warning(dialog_->dialog_win(), _("warning"), _("qty_dialog_qty_not_positive"));
        break;
      case QtyRefusal::kNegativePrice:
        show_warning(dialog_->dialog_win(), _("warning"), _("qty_dialog_negative_price"));
        break;
    }
    // The dialog stays open on the field to mend.
    ui::return_focus(input.field == QtyField::kPrice ? price_entry_ : qty_entry_,
                     ui::FocusReturn().selecting_all());
    return;
  }
  if (!cart_) return;
  // A unit of nothing but spaces counts as blank and becomes the piece unit.
  const QString name = line_name(
      product_name_, current_unit().trimmed().isEmpty() ? kPiece : current_unit().trimmed());
  // Copied out before the window closes, since this object goes away with it and the cart is still
  // needed for the focus.
  CartFlow* cart = cart_;
  // Without an edited row the line is added. With one it replaces that row, and it is added as a
  // new line only if the replacement reports failure.
  if (!edit_row_ ||
      !cart->replace_line(*edit_row_, cart_line(name, input.qty, input.price, barcode_))) {
    cart->add_to_cart_final(name, input.qty, input.price, barcode_);
  }
  dialog_->close_modal();
  cart->focus_search_field();
}

void QtyPriceDialog::on_cancel() {
  dialog_->close_modal();
  if (cart_) cart_->restore_focus();
}

void QtyPriceDialog::set_focus() {
  ui::return_focus(qty_entry_, ui::FocusReturn().selecting_all());
}

}  // namespace pos::sales
