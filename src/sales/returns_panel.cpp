/*
 * Takes back goods from an earlier sale: the cashier finds the sale by its number, collects lines
 * to return, picks a reason and stores the return. search_invoice() sets the current sale and the
 * names that can be returned from it; add_manual_item() checks each entry against those names and
 * the lines already collected; confirm_return() writes everything at once. A new search empties
 * the sale, the names, the lines and the total together, so they always belong to one sale. One
 * event filter drives the keyboard: it moves the focus from field to field and works the
 * suggestion list under the product field on key release.
 */
#include "sales/returns_panel.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/colon_label.h"
#include "core/db.h"
#include "core/format.h"
#include "core/text.h"
#include "core/translator.h"
#include "sales/sales_tab_style.h"
#include "ui/arabic_label.h"
#include "ui/caption.h"
#include "ui/focus_return.h"
#include "ui/logic/bidi_text.h"
#include "ui/message_box.h"
#include "ui/modal_window.h"
#include "ui/search_list.h"
#include "ui/select_on_focus.h"
#include "ui/themed_style.h"
#include "ui/widget_style.h"

namespace pos::sales {

namespace {

// The lines' header and the total: a tinted ground in the light mode, a deep one of the same
// hue in the dark, each with a text that reads on it.
const ColorPair kManualHeaderFill{"#f3e5f5", "#3a2447"};
const ColorPair kManualHeaderText{"#8e44ad", "#e1bee7"};
const ColorPair kTotalFill{"#fff1f0", "#3d2222"};
const ColorPair kTotalBorder{"#ffa39e", "#8c4a47"};
const ColorPair kTotalCaption{"black", "#f2f2f2"};
const ColorPair kTotalAmount{"#e74c3c", "#ff7b6e"};

// Adds an empty rounded frame to the column and returns it; the caller gives it its own layout.
// The object name also goes to style_frame, so the two strings must stay the same.
QFrame* card(QWidget* parent, QVBoxLayout* into, const ColorPair& fill) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(QStringLiteral("return_card"));
  style_frame(frame, QStringLiteral("return_card"), fill, 10);
  into->addWidget(frame);
  return frame;
}

// Common look of the text fields: fixed height, text aligned to the reading start and the matching
// text direction. The quantity field overrides the alignment afterwards.
QLineEdit* entry(QWidget* parent, const QString& placeholder, bool ltr) {
  auto* e = new QLineEdit(parent);
  e->setPlaceholderText(placeholder);
  e->setFont(cairo_font(13));
  ui_style::hold_height(e, 35);
  e->setAlignment(ltr ? Qt::AlignLeft : Qt::AlignRight);
  apply_text_direction(e);
  return e;
}

// Qt reports the main Enter key and the one on the number pad as different keys.
bool is_enter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

ReturnsPanel::ReturnsPanel(ModalWindow* parent_dialog, std::function<void()> refresh,
                           ModalWindow* overlay)
    : QObject(parent_dialog),
      parent(parent_dialog),
      refresh_callback(std::move(refresh)),
      overlay_frame(overlay) {
  // Set before create_widgets(), which reads the direction for alignments, row directions and
  // column numbers. The member hides the function of the same name, hence the qualified call.
  is_ltr = pos::is_ltr();
  SIDE_START = is_ltr ? QStringLiteral("left") : QStringLiteral("right");
  SIDE_END = is_ltr ? QStringLiteral("right") : QStringLiteral("left");
  ANCHOR_START = is_ltr ? QStringLiteral("w") : QStringLiteral("e");
  ANCHOR_END = is_ltr ? QStringLiteral("e") : QStringLiteral("w");
  create_widgets();
}

// Turns a logical column into a grid column, mirrored for left-to-right languages. With 2 columns,
// the product (1) lands in column 0 and the quantity (0) in column 1 for left-to-right; for
// right-to-left they keep 1 and 0.
int ReturnsPanel::_col_pos(int i, int total) const { return is_ltr ? total - 1 - i : i; }

// Window over which the message boxes open.
QWidget* ReturnsPanel::owner() const { return parent ? parent->dialog_win() : nullptr; }

void ReturnsPanel::create_widgets() {
  const Qt::Alignment start = is_ltr ? Qt::AlignLeft : Qt::AlignRight;
  auto* scroll = new QScrollArea(parent);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  // The stretch gives the scrolling body all the height that the confirm button below it does not
  // use.
  parent->content_layout()->addWidget(scroll, 1);
  auto* body = new QWidget(scroll);
  scroll->setWidget(body);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(10, 0, 10, 10);

  // Finding the sale.
  QFrame* search_card = card(body, column, ColorPair("white", "#242424"));
  auto* search = new QVBoxLayout(search_card);
  auto* title = new QLabel(_("search_by_invoice"), search_card);
  title->setFont(cairo_font(14));
  title->setAlignment(start | Qt::AlignTop);
  search->addWidget(title);
  auto* search_row = new QHBoxLayout();
  search_row->setDirection(is_ltr ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft);
  invoice_search_ent = entry(search_card, _("invoice_number_placeholder"), is_ltr);
  search_btn = new QPushButton(ui::caption(_("search_btn")), search_card);
  search_btn->setFont(cairo_font(13, true));
  style_button(search_btn, ColorPair("#3498db"), ColorPair("#2980b9"));
  search_btn->setFixedWidth(ui_style::width_for_text(search_btn, 70));
  ui_style::hold_height(search_btn, 35);
  search_row->addWidget(invoice_search_ent, 1);
  search_row->addWidget(search_btn);
  search->addLayout(search_row);
  invoice_info_lbl = new ArabicLabel(search_card, QString());
  invoice_info_lbl->setFont(cairo_font(12));
  invoice_info_lbl->setAlignment(Qt::AlignCenter);
  set_info(QString(), QStringLiteral("gray"));
  search->addWidget(invoice_info_lbl);

  // Lines to return.
  QFrame* manual_card = card(body, column, ColorPair("white", "#242424"));
  auto* manual = new QVBoxLayout(manual_card);
  auto* header = new QLabel(_("manual_add"), manual_card);
  header->setFont(cairo_font(13, true));
  header->setAlignment(start);
  set_themed_style(header,
                   QStringLiteral("background: %1; color: %2; border-radius: 5px; padding: 5px;"),
                   {kManualHeaderFill, kManualHeaderText});
  manual->addWidget(header);
  auto* grid = new QGridLayout();
  const int product_col = _col_pos(1, 2);
  const int qty_col = _col_pos(0, 2);
  auto* product_lbl = new QLabel(_("product_name"), manual_card);
  product_lbl->setFont(cairo_font(12));
  auto* qty_lbl = new QLabel(colon_label(_("quantity")), manual_card);
  qty_lbl->setFont(cairo_font(12));
  grid->addWidget(product_lbl, 0, product_col, start);
  grid->addWidget(qty_lbl, 0, qty_col, start);
  product_entry = entry(manual_card, _("barcode_placeholder"), is_ltr);
  qty_entry = entry(manual_card, QString(), is_ltr);
  qty_entry->setAlignment(Qt::AlignCenter);
  qty_entry->setFixedWidth(80);
  qty_entry->setText(QStringLiteral("1"));
  ui::select_all_on_focus(qty_entry);
  grid->addWidget(product_entry, 1, product_col);
  grid->addWidget(qty_entry, 1, qty_col, is_ltr ? Qt::AlignRight : Qt::AlignLeft);
  grid->setColumnStretch(product_col, 1);
  // Only the product column grows with the window; the quantity column stays as wide as its
  // content.
  grid->setColumnStretch(qty_col, 0);
  manual->addLayout(grid);
  // Drawn over what lies under the field, so nothing below it moves as it opens and closes.
  suggestions_ = new SearchList(body, is_ltr);
  connect(suggestions_, &SearchList::chosen, this, [this](int i) {
    run_guarded([this, i] {
      // The index comes from the list widget, so it is checked against the current suggestions
      // before it is used.
      if (i >= 0 && i < suggestion_list.size()) select_suggestion(suggestion_list.at(i));
    });
  });
  add_btn = new QPushButton(ui::caption(_("add_to_return")), manual_card);
  // The font is a copy, so the bold version has to be set back on the button.
  QFont bold = add_btn->font();
  bold.setBold(true);
  add_btn->setFont(bold);
  style_button(add_btn, ColorPair("#8e44ad"), ColorPair("#7d3c98"));
  ui_style::hold_height(add_btn, 40);
  manual->addWidget(add_btn);

  // Total.
  auto* total_box = new QFrame(body);
  total_box->setObjectName(QStringLiteral("return_total_box"));
  // The label rule colours the caption inside the box. The amount gets a style of its own further
  // down, which takes precedence over this one.
  set_themed_style(total_box,
                   QStringLiteral("QFrame#return_total_box { background: %1; "
                                  "border: 1px solid %2; border-radius: 8px; } "
                                  "QLabel { color: %3; }"),
                   {kTotalFill, kTotalBorder, kTotalCaption});
  column->addWidget(total_box);
  auto* total_row = new QHBoxLayout(total_box);
  total_row->setDirection(is_ltr ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft);
  total_row->setContentsMargins(20, 10, 20, 10);
  auto* total_caption = new QLabel(_("return_total"), total_box);
  total_caption->setFont(cairo_font(14, true));
  total_lbl = new QLabel(QStringLiteral("0.00"), total_box);
  total_lbl->setObjectName(QStringLiteral("return_total_lbl"));
  total_lbl->setFont(cairo_font(20, true));
  set_themed_style(total_lbl, QStringLiteral("color: %1;"), {kTotalAmount});
  total_row->addWidget(total_caption);
  total_row->addStretch(1);
  total_row->addWidget(total_lbl);

  // Reason.
  auto* reason_lbl = new QLabel(_("return_reason"), body);
  reason_lbl->setFont(cairo_font(13));
  reason_lbl->setAlignment(start | Qt::AlignTop);
  column->addWidget(reason_lbl);
  // The first entry is the prompt, not a reason; confirm_return() hands it to chosen_reason() for
  // that purpose. Keep it at index 0.
  reasons = {_("choose_reason"), _("damaged"), _("expired"), _("wrong_order"), _("other")};
  reason_combo = new QComboBox(body);
  reason_combo->addItems(reasons);
  reason_combo->setFont(cairo_font(13));
  apply_text_direction(reason_combo);
  column->addWidget(reason_combo);
  custom_reason_ent = entry(body, _("custom_reason"), is_ltr);
  column->addWidget(custom_reason_ent);

  column->addStretch(1);
  // Beneath the scrolling body: Confirm Return stays whole in view whatever opens above it.
  confirm_btn = new QPushButton(ui::caption(_("confirm_return")), parent);
  confirm_btn->setFont(cairo_font(18, true));
  ui_style::hold_height(confirm_btn, 50);
  // Also gives the button its colours for the first time, since the border and the fill share one
  // style sheet.
  style_confirm_border(0);
  auto* foot = new QHBoxLayout();
  foot->setContentsMargins(10, 6, 10, 10);
  foot->addWidget(confirm_btn);
  parent->content_layout()->addLayout(foot);

  connect(search_btn, &QPushButton::clicked, this, guarded([this] { search_invoice(); }));
  connect(add_btn, &QPushButton::clicked, this, guarded([this] { add_manual_item(); }));
  connect(confirm_btn, &QPushButton::clicked, this, guarded([this] { confirm_return(); }));
  // These are the widgets whose keys or focus changes eventFilter() handles; a new field in the
  // Tab order has to be added here as well.
  for (QWidget* w : std::initializer_list<QWidget*>{invoice_search_ent, product_entry, qty_entry,
                                                    reason_combo, custom_reason_ent, confirm_btn}) {
    w->installEventFilter(this);
  }
  ui::return_focus(invoice_search_ent);
}

// Rewrites the button's whole style sheet with the given border width: 2 while it has the focus, 0
// otherwise.
void ReturnsPanel::style_confirm_border(int width) {
  confirm_btn->setStyleSheet(
      QStringLiteral("QPushButton { background: #e74c3c; color: white; border-radius: 6px; "
                     "border: %1px solid white; } QPushButton:hover { background: #c0392b; }")
          .arg(width));
}

// Handles the focus border of the confirm button first, then key releases of the product field,
// then key presses for each field. Returning true consumes the key; returning false lets the
// widget handle it as usual.
bool ReturnsPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == confirm_btn && event->type() == QEvent::FocusIn) style_confirm_border(2);
  if (watched == confirm_btn && event->type() == QEvent::FocusOut) style_confirm_border(0);
  if (event->type() == QEvent::KeyRelease && watched == product_entry) {
    const auto* release = static_cast<QKeyEvent*>(event);
    const int key = release->key();
    // A release whose press went elsewhere (Enter that closed the "invoice found" box and
    // brought the focus here) is not a key of this entry.
    const bool pressed_here = product_keys_down_.remove(key);
    // Releases sent by a held key are skipped, so the suggestions are worked out once, when the
    // key really comes up. For an Enter pressed elsewhere, going on would add a line the cashier
    // did not ask for.
    if (release->isAutoRepeat() || (!pressed_here && is_enter(key))) return false;
    run_guarded([this, key] { on_product_key_release(key); });
    // The release still reaches the field itself.
    return false;
  }
  if (event->type() == QEvent::KeyPress && watched == product_entry) {
    // Remembers which keys went down in this field, for the check made on their release.
    product_keys_down_.insert(static_cast<QKeyEvent*>(event)->key());
  }
  // A key still held when the focus leaves is released elsewhere. Without the clearing it would
  // stay in the set, and a later stray release would count as pressed here.
  if (event->type() == QEvent::FocusOut && watched == product_entry) product_keys_down_.clear();
  if (event->type() != QEvent::KeyPress) return false;
  const auto* e = static_cast<QKeyEvent*>(event);
  const int key = e->key();
  // Only the plain Tab follows the order below. Shift+Tab arrives as a different key and keeps
  // Qt's own backward movement.
  const bool tab = key == Qt::Key_Tab && e->modifiers() == Qt::NoModifier;
  // Returns true so that a caller can move the focus and consume the key in one statement.
  auto move = [](QWidget* to) {
    to->setFocus(Qt::TabFocusReason);
    return true;
  };
  if (watched == invoice_search_ent) {
    if (is_enter(key)) {
      run_guarded([this] { search_invoice(); });
      return true;
    }
    if (tab) return move(product_entry);
  } else if (watched == product_entry) {
    if (tab) return move(qty_entry);
    // Enter and the arrows act on key release, over the suggestions.
    if (is_enter(key) || key == Qt::Key_Up || key == Qt::Key_Down) return true;
  } else if (watched == qty_entry) {
    if (tab) return move(reason_combo);
    if (is_enter(key)) run_guarded([this] { add_manual_item(); });
  } else if (watched == reason_combo) {
    if (tab) return move(custom_reason_ent);
    // Consumed here, so the combo box does not move its selection a second time for the same key.
    if (is_enter(key) || key == Qt::Key_Up || key == Qt::Key_Down) {
      run_guarded([this, key] { navigate_reasons(key); });
      return true;
    }
  } else if (watched == custom_reason_ent) {
    if (tab || is_enter(key)) return move(confirm_btn);
  } else if (watched == confirm_btn) {
    if (is_enter(key)) run_guarded([this] { confirm_return(); });
  }
  return false;
}

// Up and Down move by one and stop at the ends: with five entries, Down on index 4 stays at 4 and
// Up on index 0 stays at 0. Enter goes on to the field for a custom reason.
void ReturnsPanel::navigate_reasons(int key) {
  // A text not found in the list gives -1, which is raised to 0.
  int pos = std::max(0, static_cast<int>(reasons.indexOf(reason_combo->currentText())));
  if (key == Qt::Key_Up) {
    reason_combo->setCurrentIndex(std::max(0, pos - 1));
  } else if (key == Qt::Key_Down) {
    reason_combo->setCurrentIndex(std::min(static_cast<int>(reasons.size()) - 1, pos + 1));
  } else {
    custom_reason_ent->setFocus(Qt::OtherFocusReason);
  }
}

void ReturnsPanel::set_info(const QString& text, const QString& color) {
  invoice_info_lbl->configure(text);
  invoice_info_lbl->setStyleSheet(QStringLiteral("color: %1;").arg(color));
}

void ReturnsPanel::search_invoice() {
  const QString number = invoice_search_ent->text().trimmed();
  // A blank number returns before anything is reset, so the sale and lines already on the panel
  // stay.
  if (number.isEmpty()) return;
  // A new search starts afresh: lines chosen for another sale never end up recorded on this one.
  current_sale_id.reset();
  invoice_products.clear();
  items_to_return.clear();
  clear_suggestions();
  update_total();
  FoundSale found;
  try {
    auto conn = connect_db();
    found = find_sale_for_return(conn, number);
  } catch (const ReturnSearchError& e) {
    // This error carries the quantity text that could not be read as a number, so the message can
    // name it.
    show_error(owner(), _("error"),
               _("return_search_error", {_("value_not_a_number", {e.quantity()})}));
    return;
  } catch (const std::exception& e) {
    show_error(owner(), _("error"), _("return_search_error", {QString::fromUtf8(e.what())}));
    return;
  }
  switch (found.status) {
    case FindStatus::Blank:
      return;
    case FindStatus::NotFound:
      set_info(_("invoice_not_found"), QStringLiteral("red"));
      show_error(owner(), _("error"), _("invoice_not_found"));
      return;
    case FindStatus::FullyReturned:
      // The sale exists, but nothing of it is left to return. It does not become the current one,
      // so confirm_return() will refuse.
      show_warning(owner(), _("warning"),
                   _("already_returned", {isolated_dates(found.last_return_date)}));
      set_info(_("return_fully_returned_label", {isolated_dates(found.last_return_date)}),
               QStringLiteral("orange"));
      return;
    case FindStatus::Found:
      break;
  }
  // Reached only when a sale was found. On the failing paths above the id stays empty after the
  // reset, and confirm_return() uses that to refuse.
  current_sale_id = found.id;
  invoice_products = found.names;
  set_info(
      _("invoice_found", {found.id, format_amount(found.total_amount), isolated_dates(found.date)}),
      QStringLiteral("green"));
  // The box comes before the focus change, so the cashier is in the product field once it is
  // closed.
  show_info(owner(), _("success"), _("return_invoice_found_msg", {number}));
  product_entry->setFocus(Qt::OtherFocusReason);
}

// Closes the list on screen and empties the names behind it together, so a row index never refers
// to names of an earlier query.
void ReturnsPanel::clear_suggestions() {
  suggestions_->close_list();
  suggestion_list.clear();
}

void ReturnsPanel::on_product_key_release(int key) {
  // These keys work on the list already open and must not rebuild it, which would lose the
  // highlighted row.
  if (key == Qt::Key_Up || key == Qt::Key_Down || is_enter(key)) {
    navigate_suggestions(key);
    return;
  }
  const QString query = product_entry->text().trimmed();
  // Done before the blank check, so erasing the text also closes the list.
  clear_suggestions();
  if (query.isEmpty()) return;
  // Offered as the receipt names them, found by that name or the stored one.
  for (const ReturnableName& n : invoice_products) {
    // Names with nothing left to return are not offered. Lines already collected on this panel are
    // not subtracted here; make_return_line() receives them and checks the quantity.
    if (n.returnable > 0 && (n.shown.contains(query, Qt::CaseInsensitive) ||
                             n.name.contains(query, Qt::CaseInsensitive))) {
      suggestion_list.append(n.shown);
    }
  }
  if (!suggestion_list.isEmpty()) suggestions_->show_rows(product_entry, suggestion_list);
}

// The highlight runs from -1, meaning none, to the last row. With three rows, Up from 0 gives -1
// and Down from 2 stays at 2. Enter takes the highlighted row, or adds the typed text as it stands
// when no row is highlighted or no list is open.
void ReturnsPanel::navigate_suggestions(int key) {
  if (suggestion_list.isEmpty()) {
    if (is_enter(key)) add_manual_item();
    return;
  }
  const int at = suggestions_->highlighted();
  if (key == Qt::Key_Up) {
    suggestions_->set_highlight(std::max(-1, at - 1));
  } else if (key == Qt::Key_Down) {
    suggestions_->set_highlight(std::min(static_cast<int>(suggestion_list.size()) - 1, at + 1));
  } else if (at >= 0) {
    select_suggestion(suggestion_list.at(at));
  } else {
    add_manual_item();
  }
}

void ReturnsPanel::select_suggestion(const QString& name) {
  // The name may be a reference into suggestion_list, so it is used before the list is emptied.
  // Setting the text in code causes no key release, so the list does not open again.
  product_entry->setText(name);
  clear_suggestions();
  qty_entry->setFocus(Qt::OtherFocusReason);
  qty_entry->selectAll();
}

// Turns the typed product and quantity into a return line. Any failure or refusal leaves both
// fields and the collected lines as they were, so the entry can be corrected.
void ReturnsPanel::add_manual_item() {
  LineResult result;
  try {
    auto conn = connect_db();
    // The lines already collected are passed in too, so several entries of one product are checked
    // against the sale together.
    result = make_return_line(conn, invoice_products, items_to_return, product_entry->text(),
                              qty_entry->text());
  } catch (const std::exception& e) {
    show_error(owner(), _("error"), _("inv_generic_error", {QString::fromUtf8(e.what())}));
    return;
  }
  if (result.refusal) {
    switch (*result.refusal) {
      case LineRefusal::EmptyName:
        show_warning(owner(), _("warning"), _("return_enter_product_name"));
        break;
      case LineRefusal::InvalidQty:
        show_warning(owner(), _("warning"), _("return_enter_valid_qty"));
        break;
      case LineRefusal::ExceedsQuantity:
        // Tells both the returnable quantity and what remains of it.
        show_warning(
            owner(), _("warning"),
            _("exceeds_quantity", {number_text(result.returnable), number_text(result.remaining)}));
        break;
      case LineRefusal::NotOnSale:
        // Before a sale is found no text can be one of its lines.
        show_warning(owner(), _("warning"),
                     current_sale_id ? _("return_not_on_sale", {product_entry->text().trimmed()})
                                     : _("return_select_valid_invoice"));
        break;
    }
    return;
  }
  // The line is read only here, after every refusal has returned.
  items_to_return.push_back(*result.line);
  update_total();
  product_entry->clear();
  // Back to the starting quantity, with the focus on the product, ready for the next line.
  qty_entry->setText(QStringLiteral("1"));
  product_entry->setFocus(Qt::OtherFocusReason);
}

QString ReturnsPanel::total_text() const { return total_lbl->text(); }

// Adds up all collected lines afresh instead of adjusting the old total, so it is also right after
// the lines were emptied, when it shows zero.
void ReturnsPanel::update_total() {
  double total = 0;
  for (const ReturnLine& line : items_to_return) total += line.total;
  total_lbl->setText(format_amount(total));
}

// Checks the sale, the lines and the reason in that order; each failed check warns and puts the
// focus on the field to fill in. Nothing is written before all three pass.
void ReturnsPanel::confirm_return() {
  if (!current_sale_id) {
    show_warning(owner(), _("warning"), _("return_select_valid_invoice"));
    invoice_search_ent->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (items_to_return.empty()) {
    show_warning(owner(), _("warning"), _("no_products"));
    product_entry->setFocus(Qt::OtherFocusReason);
    return;
  }
  // Both the custom text and the selected entry are passed, along with the prompt, so an untouched
  // list can be told from a real choice. No result means that no reason was given.
  const auto reason =
      chosen_reason(custom_reason_ent->text(), reason_combo->currentText(), reasons.value(0));
  if (!reason) {
    show_warning(owner(), _("warning"), _("select_reason"));
    reason_combo->setFocus(Qt::OtherFocusReason);
    return;
  }
  try {
    auto conn = connect_db();
    // False means the return was not recorded. The dialog stays open with its lines, and the
    // cashier can search the sale again.
    if (!record_return(conn, *current_sale_id, items_to_return, *reason)) {
      show_warning(owner(), _("warning"), _("return_changed_meanwhile"));
      return;
    }
  } catch (const std::exception& e) {
    show_error(owner(), _("error"), _("return_error", {QString::fromUtf8(e.what())}));
    return;
  }
  // Stored: the dialog closes at once; what follows reports its own failure.
  QWidget* box_owner = owner();
  // Copied to a local, because the panel is a child of its dialog and closing may delete it; the
  // code after the close must not read its members.
  const std::function<void()> refresh = refresh_callback;
  if (overlay_frame) overlay_frame->close_modal();
  show_info(box_owner, _("success"), _("return_success"));
  try {
    // The callback is optional. It has its own error handling because the return is already
    // stored, and a failed refresh must not be reported as a failed return.
    if (refresh) refresh();
  } catch (const std::exception& e) {
    show_error(box_owner, _("error"), QString::fromUtf8(e.what()));
  }
}

}  // namespace pos::sales
