#include "sales/barcode_focus.h"

#include <QApplication>
#include <QLineEdit>

#include "ui/focus_return.h"
#include "ui/modal_window.h"

namespace pos::sales {

BarcodeFocus::BarcodeFocus(QWidget* page, QLineEdit* entry)
    : QObject(page), page_(page), entry_(entry) {
  if (ModalStack* stack = ensure_modal_stack(page->window())) {
    stack_ = stack;
    connect(stack, &ModalStack::emptied, this, [this] {
      if (page_in_front()) focus_entry_later(false);
    });
  }
  connect(qApp, &QApplication::focusChanged, this,
          [this](QWidget*, QWidget* now) { on_focus_changed(now); });
}

bool BarcodeFocus::page_in_front() const {
  if (!page_ || !entry_ || !page_->isVisible()) return false;
  const auto* stack = qobject_cast<const ModalStack*>(stack_.data());
  return !stack || stack->empty();
}

void BarcodeFocus::on_focus_changed(QWidget* now) {
  if (!now || !page_ || now == entry_ || now->window() != page_->window()) return;
  if (keeps_focus(now)) return;
  if (page_in_front()) focus_entry_later(true);
}

bool BarcodeFocus::keeps_focus(const QWidget* now) const {
  // The page's own widgets (the cart list) and every entry keep the focus they were given.
  return page_->isAncestorOf(now) || ui::takes_typing(now);
}

void BarcodeFocus::focus_entry_later(bool stray) {
  // After the closing dialog and Qt's own focus hand-over are done, and never from a button
  // still held down (its click would be lost).
  const QPointer<BarcodeFocus> self(this);
  ui::return_focus(entry_, ui::FocusReturn().after(0).only_if([self, stray] {
    if (!self || !self->page_in_front()) return false;
    // A stray focus that has moved on to a field of the page stays.
    QWidget* now = QApplication::focusWidget();
    return !stray || !now || !self->keeps_focus(now);
  }));
}

}  // namespace pos::sales
