#include "ui/wheel_guard.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QScrollBar>

namespace pos {

namespace {

bool takes_wheel_only_with_focus(QObject* o) {
  if (qobject_cast<QScrollBar*>(o)) return false;
  return qobject_cast<QComboBox*>(o) || qobject_cast<QAbstractSpinBox*>(o) ||
         qobject_cast<QAbstractSlider*>(o);
}

class WheelGuard : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if ((type != QEvent::Polish && type != QEvent::Wheel) || !watched->isWidgetType() ||
        !takes_wheel_only_with_focus(watched)) {
      return false;
    }
    auto* w = static_cast<QWidget*>(watched);
    if (type == QEvent::Polish) {
      // Qt gives the focus to a widget of this policy before it sees the wheel.
      if (w->focusPolicy() == Qt::WheelFocus) w->setFocusPolicy(Qt::StrongFocus);
      return false;
    }
    if (w->hasFocus()) return false;
    // Not taken: Qt hands the wheel on to the widgets under it, up to the scrolled page.
    event->ignore();
    return true;
  }
};

}  // namespace

void install_wheel_guard() {
  static WheelGuard* guard = nullptr;
  if (guard || !qApp) return;
  guard = new WheelGuard(qApp);
  qApp->installEventFilter(guard);
}

}  // namespace pos
