#include "ui/logic/window_fit.h"

#include <algorithm>

namespace pos {

QRect fitted_window_rect(QSize wanted, const QRect& available) {
  if (available.isEmpty()) return QRect(QPoint(0, 0), wanted);
  const QSize size(std::min(wanted.width(), available.width()),
                   std::min(wanted.height(), available.height()));
  QRect rect(QPoint(0, 0), size);
  rect.moveCenter(available.center());
  // An odd leftover of a pixel never pushes the window past the area's top-left corner.
  rect.moveTopLeft(
      QPoint(std::max(rect.left(), available.left()), std::max(rect.top(), available.top())));
  return rect;
}

QRect fitted_window_rect(QSize wanted, const QRect& available, const QMargins& frame) {
  if (available.isEmpty()) return fitted_window_rect(wanted, available);
  return fitted_window_rect(wanted, available.marginsRemoved(frame));
}

}  // namespace pos
