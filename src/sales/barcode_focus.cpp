#include "sales/barcode_focus.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

#include "ui/modal_window.h"

namespace pos::sales {
namespace {

// Where the user types: the focus stays there.
bool takes_typing(const QWidget* w) {
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
         qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QAbstractSpinBox*>(w);
}

}  // namespace

BarcodeFocus::BarcodeFocus(QWidget* page, QLineEdit* entry)
    : QObject(page), page_(page), entry_(entry) {
  if (ModalStack* stack = ensure_modal_stack(page->window())) {
    stack_ = stack;
    connect(stack, &ModalStack::emptied, this, [this] {
      if (page_in_front()) focus_entry_later();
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
  // The page's own widgets (the cart list) and every entry keep the focus they were given.
  if (page_->isAncestorOf(now) || takes_typing(now)) return;
  if (page_in_front()) focus_entry_later();
}

void BarcodeFocus::focus_entry_later() {
  // After the closing dialog and Qt's own focus hand-over are done.
  QTimer::singleShot(0, this, [this] {
    if (page_in_front() && entry_->isEnabled()) entry_->setFocus(Qt::OtherFocusReason);
  });
}

}  // namespace pos::sales
