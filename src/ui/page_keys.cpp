#include "ui/page_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QShortcut>
#include <utility>

#include "ui/focus_return.h"
#include "ui/modal_window.h"

namespace pos::ui {
namespace {

// The newest dialog of `root` as a widget, or null while none is open.
QWidget* newest_dialog(QWidget* root, bool* open) {
  ModalStack* stack = modal_stack(root);
  *open = stack && !stack->empty();
  return *open ? dynamic_cast<QWidget*>(stack->top()) : nullptr;
}

bool outside(const QWidget* widget, const QWidget* dialog) {
  return dialog && widget != dialog && !dialog->isAncestorOf(widget);
}

// A widget of the page under the dialog. The dialog's own ancestors (its cover, the window) are
// not: a key the dialog's widgets leave travels up through them.
bool beneath(const QWidget* widget, const QWidget* dialog) {
  return outside(widget, dialog) && !widget->isAncestorOf(dialog);
}

void resend(const QKeyEvent* key, QWidget* to) {
  QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                 key->nativeVirtualKey(), key->nativeModifiers(), key->text(), key->isAutoRepeat(),
                 key->count());
  QCoreApplication::sendEvent(to, &copy);
}

// While a dialog is open over a window: every shortcut override of that window is taken, so
// no window-wide key fires and the key goes to the focused widget; a key typed while the focus
// is not yet in one of the newest dialog's widgets goes to the field it opens on; any other key
// bound for a widget beneath the newest dialog is dropped; Escape closes the newest dialog and
// still reaches the widget that has the focus.
class DialogKeyRouter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease &&
        type != QEvent::ShortcutOverride) {
      return false;
    }
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    QWidget* root = widget->window();
    bool open = false;
    QWidget* dialog = newest_dialog(root, &open);
    if (!open) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (type == QEvent::ShortcutOverride) {
      key->accept();
      return true;
    }
    // A key press travels up from the focus widget; act on its first stop only.
    QWidget* first = root->focusWidget() ? root->focusWidget() : root;
    if (type == QEvent::KeyPress && widget == first) {
      if (key->key() == Qt::Key_Escape) {
        ModalStack* stack = modal_stack(root);
        stack->top()->close_modal();
      } else if (dialog && (first == dialog || outside(first, dialog))) {
        // Typed before the dialog's field had the keyboard: the key is the dialog's.
        QWidget* field = ui::settle_dialog_focus(dialog);
        if (field && field != first) {
          if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) resend(key, field);
          return true;
        }
      }
    }
    return beneath(widget, dialog);
  }
};

}  // namespace

bool dialog_open_over(const QWidget* widget) {
  if (!widget) return false;
  bool open = false;
  QWidget* dialog = newest_dialog(widget->window(), &open);
  return open && (!dialog || outside(widget, dialog));
}

QShortcut* bind_page_key(QWidget* page, const QKeySequence& key, std::function<void()> action) {
  auto* shortcut = new QShortcut(key, page);
  shortcut->setContext(Qt::WindowShortcut);
  const QPointer<QWidget> guard = page;
  QObject::connect(shortcut, &QShortcut::activated, page, [guard, action = std::move(action)] {
    if (guard && !dialog_open_over(guard)) action();
  });
  return shortcut;
}

void install_dialog_keys() {
  static QPointer<DialogKeyRouter> router;
  if (router || !qApp) return;
  router = new DialogKeyRouter(qApp);
  qApp->installEventFilter(router);
}

}  // namespace pos::ui
