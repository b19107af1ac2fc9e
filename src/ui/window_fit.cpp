/*
 * Works out where a window goes before anything is shown, and asks the window system to maximise
 * one. fit_rect_on_screen does the sizing in a screen's own pixels from 0,0; the functions that
 * take a widget choose a screen, falling back to the primary one, and shift the result to that
 * screen's place on the desktop. With no screen at all they throw std::runtime_error.
 */
#include "ui/window_fit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <stdexcept>

#include "core/safe_after.h"

namespace pos {
namespace {

// Halves round down, also below zero.
int floor_half(int v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

}  // namespace

QRect fit_rect_on_screen(const QSize& screen, int width, int height, int margin,
                         int bottom_margin) {
  const int w = std::min(width, screen.width() - margin);
  const int h = std::min(height, screen.height() - bottom_margin);
  // Both halves are floored before the subtraction. A 1366x768 screen and a wanted 1300x800 give
  // 1300x688 at x 683 - 650 = 33 and y 384 - 344 = 40.
  const int x = floor_half(screen.width()) - floor_half(w);
  const int y = std::max(0, floor_half(screen.height()) - floor_half(h));
  return QRect(x, y, w, h);
}

QString geometry_text(const QRect& rect) {
  return QStringLiteral("%1x%2+%3+%4")
      .arg(rect.width())
      .arg(rect.height())
      .arg(rect.x())
      .arg(rect.y());
}

QRect fit_window_rect(QWidget* root, int width, int height, int margin, int bottom_margin) {
  QScreen* screen = nullptr;
  if (root) {
    // Pending layout first, so the window sits on the screen it will be shown on.
    QCoreApplication::sendPostedEvents(root, QEvent::LayoutRequest);
    if (root->layout()) root->layout()->activate();
    screen = root->screen();
  }
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) throw std::runtime_error("no screen to fit the window on");
  // The fit counts from 0,0, so on a second screen starting at x 1920 a result of 33 becomes 1953.
  return fit_rect_on_screen(screen->geometry().size(), width, height, margin, bottom_margin)
      .translated(screen->geometry().topLeft());
}

QRect fit_window_over(const QWidget* opener, int width, int height, int margin, int bottom_margin) {
  const QWidget* over = opener ? opener->window() : nullptr;
  QScreen* screen = over ? over->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) throw std::runtime_error("no screen to fit the window on");
  const QRect area = screen->geometry();
  QRect rect = fit_rect_on_screen(area.size(), width, height, margin, bottom_margin);
  rect.moveCenter(over ? over->frameGeometry().center() : area.center());
  // Only half of the bottom margin is kept free here. On a 768 pixel screen with margin 80, bottom
  // is 767 - 40 = 727, so a window 688 high may have its top anywhere from 0 to 40.
  const int bottom = area.bottom() - std::max(0, floor_half(bottom_margin));
  // QRect's right() is the last pixel inside, hence the + 1. The inner std::max keeps the upper
  // bound from falling below the lower one, which std::clamp does not allow; a rect too wide then
  // starts at the left edge.
  rect.moveLeft(
      std::clamp(rect.left(), area.left(), std::max(area.left(), area.right() + 1 - rect.width())));
  rect.moveTop(
      std::clamp(rect.top(), area.top(), std::max(area.top(), bottom + 1 - rect.height())));
  return rect;
}

QString fit_window_geometry(QWidget* root, int width, int height, int margin, int bottom_margin) {
  return geometry_text(fit_window_rect(root, width, height, margin, bottom_margin));
}

void show_maximized(QWidget* window) {
  if (!window) return;
  window->showMaximized();
  // A window manager busy mapping the window may answer the state with a plain one.
  const QPointer<QWidget> guard(window);
  // The window may be closed and deleted before this runs, so the lambda holds a QPointer, which
  // turns null then, and not the bare pointer.
  _safe_after(window, 250, [guard] {
    if (guard && guard->isVisible() && !(guard->windowState() & Qt::WindowMinimized) &&
        !guard->isMaximized()) {
      // The flag is added to the present state, so other flags, such as full screen, survive.
      guard->setWindowState(guard->windowState() | Qt::WindowMaximized);
    }
  });
}

}  // namespace pos
