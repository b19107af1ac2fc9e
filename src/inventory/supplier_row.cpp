/*
 * Lets the user find a supplier by typing, pick one from a floating list or add a new one, and
 * shows the previous debt of the one picked. Typing runs a search that fills sup_results_; a click
 * or Return turns an index into that vector into a call of select_supplier, the one place that
 * sets chosen_id_. A user's edit, a newly added name and reset() all drop the id and put the debt
 * back to 0. The event filter on the entry sees the keys before the entry does and closes the list
 * when focus leaves.
 */
#include "inventory/supplier_row.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "core/format.h"
#include "core/translator.h"
#include "inventory/inventory_style.h"
#include "ui/add_supplier_window.h"
#include "ui/arabic_label.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/search_list.h"
#include "ui/widget_style.h"

namespace pos::inventory {

SupplierRow::SupplierRow(QWidget* parent, QWidget* page, bool is_ltr, std::optional<UserData> user,
                         const ScaleRegistrar& scale)
    : QFrame(parent), user_(std::move(user)) {
  setObjectName(QStringLiteral("supplier_panel"));
  ui_style::style_panel(this, kBlockColor, 15);
  QHBoxLayout* row = start_row(is_ltr, 8);
  setLayout(row);
  row->setContentsMargins(15, 6, 15, 6);
  QLabel* label = caption(this, _(QStringLiteral("inv_supplier_label")), 12);
  label->setObjectName(QStringLiteral("supplier_label_lbl"));
  scaled(scale, label, std::nullopt, 12);
  row->addWidget(label);
  entry_ = inventory::entry(this, "sup_entry", _(QStringLiteral("inv_supplier_search_placeholder")),
                            is_ltr);
  entry_->setMinimumWidth(180);
  entry_->setMaximumWidth(250);
  entry_->installEventFilter(this);
  scaled(scale, entry_, 36, 12);
  row->addWidget(entry_, 1);
  add_btn_ = button(this, "add_supplier_btn", _(QStringLiteral("inv_add_short")), kSuccessColor,
                    ColorPair("#27ae60"));
  scaled(scale, add_btn_, 36, 12, true);
  row->addWidget(add_btn_);
  row->addStretch(1);
  prev_debt_lbl_ = new ArabicLabel(this);
  prev_debt_lbl_->setObjectName(QStringLiteral("prev_debt_lbl"));
  prev_debt_lbl_->setFont(cairo_font(13, true));
  ui_style::set_text_color(prev_debt_lbl_, ColorPair("red", "#ff6b6b"));
  scaled(scale, prev_debt_lbl_, std::nullopt, 13, true);
  row->addWidget(prev_debt_lbl_);
  show_debt(0);

  // Given the page instead of this row, since a child widget is clipped to its parent and the list
  // has to extend below the row.
  results_ = new SearchList(page, is_ltr);
  connect(results_, &SearchList::chosen, this, [this](int i) {
    run_guarded("select_supplier", [&] {
      if (i < 0 || i >= static_cast<int>(sup_results_.size())) return;
      // A copy, because select_supplier takes the name by reference and emits signals, and a new
      // search would replace the vector that holds it.
      const SupplierMatch m = sup_results_[static_cast<size_t>(i)];
      select_supplier(m.id, m.name);
    });
  });
  // textEdited fires for the user's edits but not for setText, so select_supplier can write the
  // name without dropping its own choice.
  connect(entry_, &QLineEdit::textEdited, this, [this] {
    run_guarded("on_supplier_search_change", [this] {
      // A typed or edited name is no longer the chosen supplier, nor is its debt.
      if (chosen_id_) {
        chosen_id_.reset();
        show_debt(0);
        emit debt_changed();
      }
      on_supplier_search_change();
    });
  });
  connect(add_btn_, &QPushButton::clicked, this, [this] { add_new_supplier_window(); });
}

QString SupplierRow::supplier_text() const { return entry_->text(); }

// Defined here because the header only forward-declares ArabicLabel, and converting it to QLabel
// needs the full type.
QLabel* SupplierRow::prev_debt_label() const { return prev_debt_lbl_; }

void SupplierRow::show_debt(double debt) {
  prev_debt_lbl_->configure(_(QStringLiteral("inv_prev_debt"), {format_currency(debt)}));
}

void SupplierRow::on_supplier_search_change() {
  const QString text = entry_->text();
  if (text.isEmpty()) {
    results_->close_list();
    return;
  }
  auto conn = connect_db();
  sup_results_ = search_suppliers(conn, text);
  // -1 means that no row is highlighted; an index from the previous search would point at a
  // different supplier.
  sup_selected_idx_ = -1;
  if (sup_results_.empty()) {
    results_->close_list();
    return;
  }
  QStringList rows;
  QStringList debts;
  // Names and debts are built in the order of sup_results_, so row 2 of the list is
  // sup_results_[2] when the list reports a choice.
  for (const SupplierMatch& m : sup_results_) {
    rows << m.name;
    debts << QStringLiteral(" - ") + format_currency(m.debt);
  }
  results_->show_rows(entry_, rows, debts);
}

bool SupplierRow::handle_sup_keys(int key) {
  const int n = static_cast<int>(sup_results_.size());
  if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_Return && key != Qt::Key_Enter) {
    return false;
  }
  // With no results Return is still consumed, while Up and Down go on to the entry.
  if (n == 0) return key == Qt::Key_Return || key == Qt::Key_Enter;
  if (key == Qt::Key_Up || key == Qt::Key_Down) {
    sup_selected_idx_ = step_highlight(sup_selected_idx_, n, key == Qt::Key_Down);
    results_->set_highlight(sup_selected_idx_);
    return true;
  }
  // return_choice may give no index; the key is consumed all the same.
  if (const auto i = return_choice(sup_selected_idx_, n)) {
    const SupplierMatch m = sup_results_[static_cast<size_t>(*i)];
    select_supplier(m.id, m.name);
  }
  return true;
}

// The id and the debt label are updated before the signals, so a handler that reads chosen_id()
// sees the new supplier. debt_changed comes before chosen.
void SupplierRow::select_supplier(qint64 supplier_id, const QString& name) {
  entry_->setText(name);
  chosen_id_ = supplier_id;
  results_->close_list();
  auto conn = connect_db();
  show_debt(supplier_debt(conn, supplier_id));
  emit debt_changed();
  emit chosen();
}

void SupplierRow::add_new_supplier_window() {
  // The row may be destroyed before the window reports back; the QPointer is then null and the
  // callback returns at once.
  QPointer<SupplierRow> self(this);
  open_add_supplier_window(this, user_, [self](const QString& name) {
    if (!self) return;
    run_guarded("add_new_supplier_window", [&] {
      self->entry_->setText(name);
      if (self->chosen_id_) {
        self->chosen_id_.reset();
        self->show_debt(0);
        emit self->debt_changed();
      }
      // setText does not trigger the search, so it is run by hand. The new supplier is only
      // searched for here, not chosen: chosen_id_ stays empty until a result is picked.
      self->on_supplier_search_change();
      self->entry_->setFocus();
    });
  });
}

// Clearing the entry by code does not emit textEdited, so the id and the debt are reset
// explicitly. Neither debt_changed nor chosen is emitted.
void SupplierRow::reset() {
  entry_->clear();
  chosen_id_.reset();
  results_->close_list();
  show_debt(0);
}

bool SupplierRow::eventFilter(QObject* watched, QEvent* event) {
  // The list lies over the rows below it: it goes when the user works elsewhere.
  if (watched == entry_ && event->type() == QEvent::FocusOut) results_->close_list();
  if (watched == entry_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    bool handled = false;
    run_guarded("handle_sup_keys", [&] { handled = handle_sup_keys(key); });
    // Returning true keeps the key from the entry. `handled` stays false unless handle_sup_keys
    // has returned true, so other keys reach the field as usual.
    if (handled) return true;
  }
  return QFrame::eventFilter(watched, event);
}

}  // namespace pos::inventory
