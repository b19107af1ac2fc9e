#pragma once
// Where a top-level window opens when it is not maximised.

#include <QRect>
#include <QSize>

namespace pos {

// `wanted` cut down to the screen's free area (without task bars) and centred in it, so the
// buttons along a window's bottom stay on a small screen.
QRect fitted_window_rect(QSize wanted, const QRect& available);

}  // namespace pos
