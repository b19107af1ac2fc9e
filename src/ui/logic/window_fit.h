#pragma once
// Where a top-level window opens when it is not maximised.

#include <QMargins>
#include <QRect>
#include <QSize>

namespace pos {

// `wanted` cut down to the screen's free area (without task bars) and centred in it, so the
// buttons along a window's bottom stay on a small screen.
QRect fitted_window_rect(QSize wanted, const QRect& available);
// The same for a window whose frame adds `frame` around its inside (title bar and borders): the
// frame, decorations included, lies in the area; the rectangle returned is the inside's.
QRect fitted_window_rect(QSize wanted, const QRect& available, const QMargins& frame);

// Room for the title bar and borders a window manager adds, until the window is on screen and
// its own are known.
inline constexpr QMargins kAssumedWindowFrame{4, 30, 4, 4};

}  // namespace pos
