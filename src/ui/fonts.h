#pragma once
// The interface font "Cairo", as every screen sets it.

#include <QFont>
#include <QString>

namespace pos {

// The toolkit's default text size, used where a screen gives none.
inline constexpr int kDefaultFontPointSize = 13;

// "Cairo" at `point_size` points; 0 or less keeps the font's own default size.
QFont cairo_font(int point_size = kDefaultFontPointSize, bool bold = false);
// "Cairo" at `pixel_size` pixels; 0 or less keeps the font's own default size.
QFont cairo_font_px(int pixel_size, bool bold = false);

// `floor` pixels, or a whole line of `font` where that is taller: a fixed height chosen for the
// fallback font cuts Cairo's taller lines.
int line_height_at_least(const QFont& font, int floor);

// The pixels a field or column of figures needs, in `font`, to show `widest` written as the
// screens write amounts, with `padding` for its frame: at least `least`.
int figure_width(const QFont& font, double widest, int padding, int least);

// `font` at its point size, or smaller until `text` in it (a sign drawn as text, whose glyph may
// come from a taller fallback font) is no taller than `height`.
QFont font_fitting_height(QFont font, const QString& text, int height);

// Registers "Cairo.ttf" and "Cairo-Bold.ttf" of `folder` for this process and makes their family
// the application's default, with Noto Sans Arabic behind it; without the files Noto Sans Arabic
// alone. Silent on every failure. Returns the family in use. The program calls it at start-up
// with its own "fonts" folder, the widget tests with the build's, so they measure what a shop
// sees.
QString load_program_fonts(const QString& folder);

}  // namespace pos
