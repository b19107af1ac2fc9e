/*
 * Resizes the cart panel by dragging a handle and remembers the width reached. The object filters
 * its handle's events: a left press records the pointer's x and the panel's width, moves with the
 * left button down set a new width from those two values, and the release stores the panel's width
 * under the settings key that cart_width_for reads. drag_x_ links the steps, so a move or release
 * that had no press before it changes nothing.
 */
#include "sales/cart_resizer.h"

#include <QFrame>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

#include "core/db.h"
#include "sales/cart_panel.h"
#include "sales/logic/sales_geometry.h"
#include "sales/sales_tab_style.h"

namespace pos::sales {

CartResizer::CartResizer(QWidget* page, CartPanel* panel, bool is_ltr)
    : QObject(page), page_(page), is_ltr_(is_ltr), panel_(panel), handle_(new QFrame(page)) {
  style_frame(handle_, QStringLiteral("cart_resize_handle"), {"#d0d0d0", "#3a3a3a"});
  handle_->setFixedWidth(6);
  handle_->setCursor(Qt::SizeHorCursor);
  handle_->installEventFilter(this);
}

int CartResizer::cart_width_for(int window_width) {
  try {
    return effective_cart_width(window_width,
                                get_setting(QStringLiteral("sales_cart_width"), QString()));
  } catch (...) {
    // Any throw from reading the setting or applying it ends here, and the width then comes from
    // the window alone.
    return compute_cart_width(window_width);
  }
}

void CartResizer::adjust_cart_width(int window_width) {
  panel_->set_cart_width(cart_width_for(window_width));
}

bool CartResizer::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Only mouse events are mouse events: the handle also gets paint, enter and leave.
  if (watched != handle_ || (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
                             type != QEvent::MouseButtonRelease)) {
    return false;
  }
  auto* e = static_cast<QMouseEvent*>(event);
  // The x is global because the handle moves with the panel's edge; an x relative to the handle
  // would shift during the drag.
  const int x_root = static_cast<int>(e->globalPosition().x());
  bool handled = false;
  run_guarded([&] {
    if (type == QEvent::MouseButtonPress && e->button() == Qt::LeftButton) {
      on_drag_start(x_root);
      handled = true;
    } else if (type == QEvent::MouseMove && (e->buttons() & Qt::LeftButton)) {
      on_drag_motion(x_root);
      handled = true;
    } else if (type == QEvent::MouseButtonRelease && e->button() == Qt::LeftButton) {
      on_drag_release();
      handled = true;
    }
  });
  return handled;
}

void CartResizer::on_drag_start(int x_root) {
  drag_x_ = x_root;
  drag_start_width_ = panel_->width();
}

void CartResizer::on_drag_motion(int x_root) {
  if (!drag_x_) return;
  // Measured from the press, not from the last move, so rounding and bounds do not add up: a press
  // at 900 and moves to 890 and 880 give -10, then -20, both applied to the same starting width.
  const int delta = x_root - *drag_x_;
  int window_width = page_->window()->width();
  if (window_width == 0) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    window_width = screen ? screen->size().width() : 1366;
  }
  panel_->set_cart_width(dragged_cart_width(drag_start_width_, delta, is_ltr_, window_width));
}

void CartResizer::on_drag_release() {
  if (!drag_x_) return;
  const int final_width = panel_->width();
  try {
    set_setting(QStringLiteral("sales_cart_width"), QString::number(final_width));
  } catch (...) {
    // The panel keeps its width for this run; the stored one stays as it was.
  }
  // Reached also when storing failed, since the catch swallows the error; the drag ends either
  // way.
  drag_x_.reset();
}

}  // namespace pos::sales
