/*
 * Builds the supplier bar and turns typing and clicks into signals for its owner. A key release in
 * the search field ends up in handle_sup_keys(), for moving through or choosing from the results,
 * or in on_supplier_search_change(), which queries the database and fills the list. Choosing a row
 * writes the name into the field, closes the list and emits history_requested. The field's text is
 * the only record of the chosen supplier, so selected_name() reads it from there. sup_results_ and
 * the list rows share their order, and an index into one is an index into the other.
 */
#include "suppliers/management_bar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/db.h"
#include "core/format.h"
#include "core/translator.h"
#include "ui/arabic_label.h"
#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/search_list.h"
#include "ui/text_direction.h"
#include "ui/widget_style.h"

namespace pos::suppliers {

namespace {

// Return and the keypad's Enter are separate Qt keys, so both are listed. The press and release
// branches of eventFilter() share this test, which keeps the keys swallowed on press the same as
// those acted on at release.
bool is_list_key(int key) {
  return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

// The layout is built in reading order, first widget first, and `is_ltr` only flips the direction.
// `scale` is used during construction and not stored.
ManagementBar::ManagementBar(QWidget* parent, QWidget* page, bool is_ltr,
                             const ScaleRegistrar& scale)
    : QFrame(parent) {
  setObjectName(QStringLiteral("suppliers_management_panel"));
  ui_style::style_panel(this, ColorPair("#ffffff", "#242424"), 15);
  // Two lines: the search and the debt, then the actions, so every translation fits a till.
  auto* lines = new QVBoxLayout(this);
  lines->setContentsMargins(20, 20, 20, 20);
  lines->setSpacing(12);
  auto* row = new QHBoxLayout();
  auto* actions = new QHBoxLayout();
  // Both lines get the same direction: in a right-to-left layout the first widget added sits at
  // the right edge.
  for (QHBoxLayout* line : {row, actions}) {
    line->setDirection(is_ltr ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    lines->addLayout(line);
  }

  auto* caption = new QLabel(_(QStringLiteral("suppliers_choose_label")), this);
  caption->setFont(cairo_font(14));
  apply_text_direction(caption);
  row->addSpacing(10);
  row->addWidget(caption);
  row->addSpacing(10);

  entry_ = new QLineEdit(this);
  entry_->setObjectName(QStringLiteral("sup_entry"));
  entry_->setPlaceholderText(_(QStringLiteral("suppliers_search_placeholder")));
  entry_->setFont(cairo_font(12));
  entry_->setFixedWidth(250);
  ui_style::hold_height(entry_, 40);
  apply_text_direction(entry_);
  entry_->installEventFilter(this);
  // The numbers repeat the height, width and font size set just above, so a change to one set
  // needs the same change in the other.
  scale(entry_, 40, 250, 12, false);
  row->addWidget(entry_);
  // The stretch takes the spare width and pushes the debt label, added further down, to the far
  // end of the line.
  row->addStretch(1);

  // Makes one action button, wires it to a signal of this class and appends it to the second line,
  // so the order of the calls below is the order on screen.
  auto button = [&](const char* name, const char* key, const ColorPair& fill, auto signal) {
    auto* b = new QPushButton(ui::caption(_(QString::fromLatin1(key))), this);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(cairo_font(12, true));
    // The width is a minimum: a longer translation widens the button instead of clipping.
    b->setMinimumWidth(100);
    b->setAutoDefault(false);
    ui_style::style_button(b, fill, fill, "white", 8);
    ui_style::hold_height(b, 40);
    // No width is passed here, since the button's width is only a minimum and follows its text.
    scale(b, 40, std::nullopt, 12, true);
    // `signal` is captured by value because a click comes long after this helper has returned,
    // when its parameters are gone.
    connect(b, &QPushButton::clicked, this, [this, signal] { emit(this->*signal)(); });
    actions->addSpacing(3);
    actions->addWidget(b);
    actions->addSpacing(3);
    return b;
  };
  history_btn_ = button("view_history_btn", "suppliers_view_history_btn", ColorPair("#720eec"),
                        &ManagementBar::history_requested);
  edit_btn_ = button("edit_supplier_btn", "suppliers_edit_btn", ColorPair("#e67e22"),
                     &ManagementBar::edit_requested);
  pay_btn_ = button("pay_debt_btn", "suppliers_pay_debt_btn", ColorPair("#2ecc71"),
                    &ManagementBar::pay_requested);
  add_btn_ = button("add_supplier_btn", "suppliers_add_btn", ColorPair("#2c3e50"),
                    &ManagementBar::add_requested);
  recalc_btn_ = button("recalc_btn", "suppliers_recalc_btn", ColorPair("#34495e"),
                       &ManagementBar::recalc_requested);
  actions->addStretch(1);

  balance_lbl_ = new ArabicLabel(this);
  balance_lbl_->setObjectName(QStringLiteral("balance_lbl"));
  balance_lbl_->setFont(cairo_font(18, true));
  ui_style::set_text_color(balance_lbl_, ColorPair("#e74c3c"));
  scale(balance_lbl_, std::nullopt, std::nullopt, 18, true);
  row->addWidget(balance_lbl_);
  row->addSpacing(20);
  // Gives the label its text with a zero debt until the owner reports a real one.
  show_debt(0);

  // The list comes after the buttons because keep_to_field() is handed all five, and they must
  // exist by then.
  results_ = new SearchList(page, is_ltr);
  // A supplier chosen, one of the actions comes next.
  results_->keep_to_field({history_btn_, edit_btn_, pay_btn_, add_btn_, recalc_btn_},
                          SearchList::Width::Rows);
  connect(results_, &SearchList::chosen, this, [this](int i) {
    // The check comes before the cast: a negative index turned into size_t would become a huge
    // one.
    if (i < 0 || i >= static_cast<int>(sup_results_.size())) return;
    // A copy, so the name handed on stays valid even if a handler of the resulting signal runs a
    // new search and replaces sup_results_.
    const inventory::SupplierMatch m = sup_results_[static_cast<size_t>(i)];
    select_supplier(m.id, m.name);
  });
}

void ManagementBar::on_supplier_search_change() {
  const QString text = entry_->text();
  // An empty field closes the list without touching the database.
  if (text.isEmpty()) {
    results_->close_list();
    return;
  }
  auto conn = connect_db();
  sup_results_ = inventory::search_suppliers(conn, text);
  if (sup_results_.empty()) {
    results_->close_list();
    return;
  }
  // The old highlight belonged to the previous results; -1 means no row is highlighted in the new
  // ones.
  selected_idx_ = -1;
  QStringList rows;
  QStringList debts;
  // Names and debts are filled in step, so entry i of both describes sup_results_[i], which the
  // `chosen` handler relies on.
  for (const inventory::SupplierMatch& m : sup_results_) {
    rows << m.name;
    debts << QStringLiteral(" - ") + format_currency(m.debt);
  }
  results_->show_rows(entry_, rows, debts);
}

bool ManagementBar::handle_sup_keys(int key) {
  if (!is_list_key(key)) return false;
  const int n = static_cast<int>(sup_results_.size());
  // With no results the key still counts as handled; returning false would make eventFilter() run
  // the search again.
  if (n == 0) return true;
  if (key == Qt::Key_Up || key == Qt::Key_Down) {
    selected_idx_ = inventory::step_highlight(selected_idx_, n, key == Qt::Key_Down);
    results_->set_highlight(selected_idx_);
    return true;
  }
  // An empty choice means Return selects nothing, and the key is still reported as handled.
  if (const auto i = inventory::return_choice(selected_idx_, n)) {
    const inventory::SupplierMatch m = sup_results_[static_cast<size_t>(*i)];
    select_supplier(m.id, m.name);
  }
  return true;
}

// The id is not used: the choice lives on as the field's text. The text is set before the signal
// goes out, so a handler that calls selected_name() gets the new supplier. Setting it starts no
// search, because searches hang on key releases and not on text changes.
void ManagementBar::select_supplier(qint64 /*supplier_id*/, const QString& name) {
  entry_->setText(name);
  results_->close_list();
  emit history_requested();
}

void ManagementBar::close_results() { results_->close_list(); }

// Text typed but never picked from the list is returned too, so the result need not name an
// existing supplier.
QString ManagementBar::selected_name() const { return entry_->text().trimmed(); }

// Only the text changes: no search runs and no history is requested.
void ManagementBar::set_selected_name(const QString& name) { entry_->setText(name); }

void ManagementBar::show_debt(double debt) {
  balance_lbl_->configure(_(QStringLiteral("suppliers_current_debt"), {format_currency(debt)}));
}

bool ManagementBar::eventFilter(QObject* watched, QEvent* event) {
  // Events of other watched objects go to the base class untouched.
  if (watched != entry_) return QFrame::eventFilter(watched, event);
  switch (event->type()) {
    // Qt sends ShortcutOverride before it matches shortcuts. Accepting it makes Escape arrive as
    // an ordinary KeyPress, which the next case uses to close the list.
    case QEvent::ShortcutOverride:
      // Escape closes the open list before any window shortcut sees it.
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && results_->is_open()) {
        event->accept();
        return true;
      }
      break;
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Escape && results_->is_open()) {
        results_->close_list();
        return true;
      }
      // The list keys act on release; their press must not move the cursor or press a button.
      if (is_list_key(key)) return true;
      break;
    }
    case QEvent::KeyRelease: {
      auto* key_event = static_cast<QKeyEvent*>(event);
      // A held letter repeats its release events, and skipping them avoids a query per repeat.
      // Held list keys pass, so a held Down keeps stepping through the rows.
      if (key_event->isAutoRepeat() && !is_list_key(key_event->key())) break;
      const int key = key_event->key();
      // The press has already closed the list; letting this release through would run the search
      // and could open it again.
      if (key == Qt::Key_Escape) return true;
      if (!handle_sup_keys(key)) on_supplier_search_change();
      return true;
    }
    // Closes the list but lets the event go on, since QLineEdit needs it for its own focus
    // handling.
    case QEvent::FocusOut:
      results_->close_list();
      break;
    default:
      break;
  }
  return QFrame::eventFilter(watched, event);
}

}  // namespace pos::suppliers
