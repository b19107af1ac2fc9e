// The sale's customer: suggestions over the page under the customer entry, the highlight moved
// by the arrows, and the selection that sets the price type.
#include "sales/customer_search.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "catalog/logic/product_lookup.h"
#include "core/db.h"
#include "core/display_translation.h"
#include "core/format.h"
#include "core/translator.h"
#include "sales/sales_tab_style.h"
#include "ui/logic/bidi_text.h"
#include "ui/search_list.h"
#include "ui/select_on_focus.h"

namespace pos::sales {

CustomerSearch::CustomerSearch(QWidget* parent, QWidget* list_page, bool is_ltr) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  entry_ = make_entry(this, _("customer_search"), is_ltr);
  entry_->installEventFilter(this);
  // Typing replaces the name shown.
  ui::select_all_on_focus(entry_);
  layout->addWidget(entry_);
  layout->addSpacing(5);
  // Over what lies below the entry, so nothing under it moves while a name is typed and a click
  // aimed at the product entry lands there.
  list_ = new SearchList(list_page, is_ltr);
  connect(list_, &SearchList::chosen, this, [this](int i) {
    run_guarded([this, i] {
      if (i < 0 || i >= static_cast<int>(suggestions_.size())) return;
      // The row as it was drawn.
      const CustomerSuggestion row = suggestions_[static_cast<size_t>(i)];
      select(row.name, row.price_type);
    });
  });
  // The sale starts with the walk-in customer at retail prices.
  show_customer(QString::fromUtf8(kCashCustomer), QString::fromUtf8(catalog::kRetail));
}

QString CustomerSearch::shown_name() const { return shown_customer_name(customer_); }

QString CustomerSearch::name_not_taken() const {
  const QString text = entry_->text().trimmed();
  return text == shown_name().trimmed() ? QString() : text;
}

void CustomerSearch::show_name(const QString& name) {
  entry_->setText(shown_customer_name(name));
  // A long name shows from its start, as it is read and told from another.
  entry_->setCursorPosition(0);
}

void CustomerSearch::show_sale_customer() {
  reset_suggestions();
  show_name(customer_);
}

void CustomerSearch::show_customer(const QString& name, const QString& price_type) {
  customer_ = name;
  price_type_ = price_type;
  entry_->clear();
  show_name(name);
}

void CustomerSearch::search() {
  const QString text = entry_->text().trimmed();
  if (text.isEmpty()) {
    reset_suggestions();
    return;
  }
  auto conn = connect_db();
  suggestions_ = search_customers(conn, text);
  draw_suggestions();
}

void CustomerSearch::draw_suggestions() {
  if (suggestions_.empty()) {
    list_->close_list();
    return;
  }
  QStringList names;
  QStringList debts;
  for (const CustomerSuggestion& row : suggestions_) {
    names << shown_customer_name(row.name);
    // The sentence names the customer first, in every table: what follows her name is the debt,
    // which the list keeps whole when it shortens a long name.
    debts << _("customer_suggestion", {QString(), isolated(format_amount(row.debt.value_or(0.0)))});
  }
  list_->show_rows(entry_, names, debts);
  // A shorter list than the highlight reached shows none; Enter then takes the typed name.
  const int count = static_cast<int>(suggestions_.size());
  list_->set_highlight(highlighted_ < count ? highlighted_ : -1);
}

void CustomerSearch::select(const QString& name, const QString& price_type) {
  customer_ = name;
  price_type_ = price_type.isEmpty() ? QString::fromUtf8(catalog::kRetail) : price_type;
  show_name(name);
  reset_suggestions();
  emit selected(customer_, price_type_);
}

bool CustomerSearch::select_from_entry() {
  if (highlighted_ >= 0 && highlighted_ < static_cast<int>(suggestions_.size())) {
    const CustomerSuggestion row = suggestions_[static_cast<size_t>(highlighted_)];
    select(row.name, row.price_type);
    return true;
  }
  const QString text = entry_->text().trimmed();
  if (text.isEmpty()) return true;
  // The name shown for the sale's customer is no name typed: "Cash Customer" would otherwise
  // become a customer of that stored name, and a marked name one nobody has.
  if (name_not_taken().isEmpty()) {
    select(customer_, price_type_);
    return true;
  }
  // The typed name becomes the customer, at retail prices.
  select(text, QString::fromUtf8(catalog::kRetail));
  return true;
}

void CustomerSearch::reset_suggestions() {
  highlighted_ = -1;
  suggestions_.clear();
  list_->close_list();
}

void CustomerSearch::focus_entry() {
  entry_->setFocus(Qt::ShortcutFocusReason);
  entry_->selectAll();
}

void CustomerSearch::navigate(bool down) {
  if (suggestions_.empty()) return;
  const int last = static_cast<int>(suggestions_.size()) - 1;
  highlighted_ = down ? std::min(highlighted_ + 1, last) : std::max(highlighted_ - 1, 0);
  // The rows of the text typed: the key's release asks for them again.
  draw_suggestions();
}

bool CustomerSearch::key_press(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return select_from_entry();
  if (e->modifiers() &
      (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier)) {
    return false;
  }
  switch (e->key()) {
    case Qt::Key_Escape:
      reset_suggestions();
      return false;
    case Qt::Key_F4:
      focus_entry();
      return true;
    case Qt::Key_Down:
      navigate(true);
      return false;
    case Qt::Key_Up:
      navigate(false);
      return false;
    default:
      return false;
  }
}

bool CustomerSearch::eventFilter(QObject* watched, QEvent* event) {
  if (watched != entry_) return QWidget::eventFilter(watched, event);
  bool result = false;
  run_guarded([&] {
    switch (event->type()) {
      case QEvent::ShortcutOverride: {
        // F4 in the entry is the entry's own, ahead of the page's window-wide key.
        auto* e = static_cast<QKeyEvent*>(event);
        const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier |
                                               Qt::AltModifier | Qt::MetaModifier));
        if (plain && e->key() == Qt::Key_F4) {
          e->accept();
          result = true;
        }
        break;
      }
      case QEvent::KeyPress:
        key_pressed_ = true;
        result = key_press(static_cast<QKeyEvent*>(event));
        break;
      case QEvent::KeyRelease:
        // Only a key pressed here searches: the Enter that closed a message box over the page
        // is let go in the entry the focus came back to.
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat() && key_pressed_) {
          key_pressed_ = false;
          search();
        }
        break;
      case QEvent::FocusIn:
        key_pressed_ = false;
        break;
      case QEvent::FocusOut: {
        // Left without a pick: the entry shows whom the sale goes to, never a name it dropped.
        // The focus going with the window or to the entry's own menu comes back to the typing.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
          show_sale_customer();
        break;
      }
      default:
        break;
    }
  });
  return result;
}

}  // namespace pos::sales
