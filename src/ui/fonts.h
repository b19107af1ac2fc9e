#pragma once
// The interface font "Cairo", as every screen sets it.

#include <QFont>

namespace pos {

// The toolkit's default text size, used where a screen gives none.
inline constexpr int kDefaultFontPointSize = 13;

// "Cairo" at `point_size` points; 0 or less keeps the font's own default size.
QFont cairo_font(int point_size = kDefaultFontPointSize, bool bold = false);
// "Cairo" at `pixel_size` pixels; 0 or less keeps the font's own default size.
QFont cairo_font_px(int pixel_size, bool bold = false);

}  // namespace pos
