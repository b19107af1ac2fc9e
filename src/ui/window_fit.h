#pragma once
// Window sizes clamped to the screen and centred on it.

#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

namespace pos {

// The wanted size, less `margin` in width and `bottom_margin` in height (room for the task bar)
// at most, centred on the whole screen; the top edge never goes above the screen.
QRect fit_rect_on_screen(const QSize& screen, int width, int height, int margin = 20,
                         int bottom_margin = 80);
// "WxH+X+Y", as 1300x688+33+40.
QString geometry_text(const QRect& rect);

// The same for `root` on the screen that shows it, in that screen's coordinates of the desktop.
// Only computes: the caller applies it.
QRect fit_window_rect(QWidget* root, int width, int height, int margin = 20,
                      int bottom_margin = 80);
// A window opened from `opener`: the wanted size clamped as above to the opener's screen, centred
// over the opener's window and moved, where needed, to lie whole on that screen above its bottom
// margin. Without an opener, centred on the primary screen.
QRect fit_window_over(const QWidget* opener, int width, int height, int margin = 20,
                      int bottom_margin = 80);
QString fit_window_geometry(QWidget* root, int width, int height, int margin = 20,
                            int bottom_margin = 80);

// Shows a top-level window maximised by the window system: the state is asked for before the
// window is mapped, and asked again once it is on screen where the window system dropped it. Its
// size is never set to the screen's area: a window manager that has not framed the window yet
// would place it there with its title bar above the screen and its bottom border below.
void show_maximized(QWidget* window);

}  // namespace pos
