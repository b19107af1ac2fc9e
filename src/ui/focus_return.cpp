#include "ui/focus_return.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

namespace pos::ui {
namespace {

// How often a waiting return looks again whether the control is free.
constexpr int kRecheckMs = 25;
// Rounds of the event loop a field not shown yet is waited for.
constexpr int kHiddenTries = 2;

// A layout put it in a widget already shown: it shows from the event loop, unless the program
// hid it meanwhile.
bool waits_for_layout(const QWidget* w) {
  return !w->isWindow() && w->isHidden() && w->testAttribute(Qt::WA_LaidOut) &&
         !w->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

// Shows what the event loop is about to show inside `shown`, parents before their children.
void show_pending_inside(QWidget* shown) {
  for (QWidget* w : shown->findChildren<QWidget*>()) {
    if (!w->isVisible() && w->parentWidget() && w->parentWidget()->isVisible() &&
        waits_for_layout(w))
      w->show();
  }
}

// Shows at once a widget the event loop is about to show (one a layout put in a shown widget, or
// inside one), so it can take the focus now. True when it is shown.
bool show_pending(QWidget* widget) {
  if (!widget) return false;
  if (widget->isVisible()) return true;
  // Up to the first shown ancestor: each one is shown with its parent or waits for its layout.
  QWidget* w = widget;
  for (; w && !w->isVisible(); w = w->parentWidget()) {
    if (w->isWindow() || (w->isHidden() && !waits_for_layout(w))) return false;
  }
  if (!w) return false;
  // Its neighbours too, as the event loop would: a dialog shows whole.
  show_pending_inside(w);
  return widget->isVisible();
}

// Counts the user's presses and keys, so a return can tell that the user acted after it was
// asked for.
class InputCounter : public QObject {
 public:
  static quint64 count() {
    static InputCounter* counter = [] {
      auto* c = new InputCounter(qApp);
      qApp->installEventFilter(c);
      return c;
    }();
    return counter->count_;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyPress:
        ++count_;
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  using QObject::QObject;
  quint64 count_ = 0;
};

// One return on its way; a child of its target, so it goes with it.
class PendingReturn : public QObject {
 public:
  PendingReturn(QWidget* target, FocusReturn how)
      : QObject(target),
        target_(target),
        how_(std::move(how)),
        inputs_when_asked_(InputCounter::count()) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { attempt(); });
  }

  void start(int ms) { timer_.start(ms); }
  void drop() {
    done_ = true;
    timer_.stop();
    deleteLater();
  }
  bool done() const { return done_; }

  void attempt() {
    if (done_) return;
    QWidget* target = target_;
    if (!target || !target->isEnabled()) return drop();
    if (!target->isVisible() && !show_pending(target)) {
      // A field just added to the page shows from the event loop; a hidden one keeps none.
      if (hidden_tries_++ >= kHiddenTries) return drop();
      timer_.start(0);
      return;
    }
    if (control_in_use()) {
      waited_ = true;
      timer_.start(kRecheckMs);
      return;
    }
    // The user has pressed, typed or used a control since, and the focus is in another field:
    // it stays there.
    QWidget* now = QApplication::focusWidget();
    if (now && now != target && takes_typing(now) &&
        (waited_ || InputCounter::count() != inputs_when_asked_)) {
      return drop();
    }
    // Done before `wanted` runs, which may ask for another return to this target.
    drop();
    if (how_.wanted && !how_.wanted()) return;
    if (how_.activate_window) target->window()->activateWindow();
    target->setFocus(how_.reason);
    if (how_.select_all) {
      if (auto* entry = qobject_cast<QLineEdit*>(target)) entry->selectAll();
    }
  }

 private:
  QPointer<QWidget> target_;
  FocusReturn how_;
  quint64 inputs_when_asked_;
  QTimer timer_;
  int hidden_tries_ = 0;
  bool waited_ = false;
  bool done_ = false;
};

}  // namespace

bool control_in_use() {
  if (QGuiApplication::mouseButtons() != Qt::NoButton) return true;
  if (QApplication::activePopupWidget() || QWidget::mouseGrabber() || QWidget::keyboardGrabber())
    return true;
  const auto* slider = qobject_cast<const QAbstractSlider*>(QApplication::focusWidget());
  return slider && slider->isSliderDown();
}

bool takes_typing(const QWidget* w) {
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
         qobject_cast<const QAbstractSpinBox*>(w);
}

QWidget* settle_dialog_focus(QWidget* dialog) {
  if (!dialog || !dialog->isVisible()) return nullptr;
  // A field given the focus while still hidden takes it as it is shown.
  show_pending_inside(dialog);
  QWidget* now = QApplication::focusWidget();
  if (now && now != dialog && dialog->isAncestorOf(now)) return now;
  // The tab order of the window, from the dialog on, once round.
  QWidget* const first = dialog->nextInFocusChain();
  QWidget* w = first;
  do {
    if (dialog->isAncestorOf(w) && takes_typing(w) && w->isVisible() && w->isEnabled() &&
        (w->focusPolicy() & Qt::TabFocus)) {
      w->setFocus(Qt::OtherFocusReason);
      return w;
    }
    w = w->nextInFocusChain();
  } while (w && w != dialog && w != first);
  return nullptr;
}

void return_focus(QWidget* target, FocusReturn how) {
  if (!target) return;
  for (QObject* child : target->children()) {
    if (auto* older = dynamic_cast<PendingReturn*>(child); older && !older->done()) older->drop();
  }
  const int after = how.after_ms;
  auto* pending = new PendingReturn(target, std::move(how));
  if (after < 0) {
    pending->attempt();
  } else {
    pending->start(after);
  }
}

}  // namespace pos::ui
