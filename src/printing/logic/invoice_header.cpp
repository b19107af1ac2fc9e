/*
 * Lays out the top of the formal invoice: the logo, the store's name, two columns of identifiers
 * and a closing rule. The logo claims its side of the page first, and the name and columns share
 * the width that is left. Text is measured before it is drawn, so wrapped lines push down what
 * follows. The returned y is where the next part of the invoice can begin.
 */
#include <QFileInfo>
#include <algorithm>
#include <iostream>

#include "platform/logic/print_image.h"
#include "printing/logic/a4_headers.h"

namespace pos::printing {

int _draw_formal_header(PrintSurface& dc, const StoreIdentity& store,
                        const FormalInvoiceTexts& texts, int left, int right, int dpi_x,
                        bool is_rtl) {
  const auto w = [dpi_x](double v) { return _mm_to_px(v, dpi_x); };
  int y = w(15);
  // Wrapped within its box: a long name or address goes on in the next lines, never into the
  // other column or past the page.
  const unsigned flags = (is_rtl ? (DT_RTLREADING | DT_RIGHT) : DT_LEFT) | DT_WORDBREAK;
  const int logo_w = w(30);
  const Font font_name{QStringLiteral("Cairo Bold"), w(10.5), 700};
  const Font font_info{QStringLiteral("Cairo SemiBold"), w(6), 600};

  const int box_left = is_rtl ? right - logo_w : left;
  bool logo_drawn = false;
  int logo_bottom = y;
  const QString& logo_path = store.logo_path;
  // An empty path or a missing file leaves logo_drawn false, and the text then gets the full
  // width.
  if (!logo_path.isEmpty() && QFileInfo::exists(logo_path)) {
    try {
      const QImage img = platform::shrink_to_fit(_load_logo_rgb(logo_path), logo_w, logo_w);
      // Centres an image narrower than its box: 100 px in a 236 px box starts 68 px in.
      const int x = box_left + (logo_w - img.width()) / 2;
      _draw_image(dc, img, {x, y, x + img.width(), y + img.height()});
      logo_drawn = true;
      logo_bottom = y + img.height();
    } catch (const std::exception& e) {
      std::cerr << "Error printing logo: " << e.what() << std::endl;
      logo_drawn = false;
      logo_bottom = y;
    }
  }

  const int gap = w(6);
  int band_left = left;
  int band_right = right;
  if (logo_drawn) {
    if (is_rtl)
      band_right = box_left - gap;
    else
      band_left = box_left + logo_w + gap;
  }

  dc.select_font(font_name);
  dc.set_text_color(COLOR_HEADER_TEXT);
  // Only the width of the rectangle matters for counting lines, so its height is zero here. At 203
  // dpi w(10.5) is 83, and a name on two lines takes 166 px.
  const int name_h =
      w(10.5) * wrapped_line_count(dc, store.name, {band_left, y, band_right, y}, flags);
  _draw_text(dc, store.name, {band_left, y, band_right, y + name_h}, flags);
  dc.set_text_color(platform::kBlack);
  y += name_h;

  const int mid = (band_left + band_right) / 2;
  const int near_x0 = is_rtl ? mid : band_left;
  const int near_x1 = is_rtl ? band_right : mid;
  const int far_x0 = is_rtl ? band_left : mid;
  const int far_x1 = is_rtl ? mid : band_right;

  dc.select_font(font_info);
  const int h = w(6.5);
  // Starts at the shared y without moving it, so both columns begin level under the name; each
  // returns its own end.
  const auto column = [&](const QStringList& lines, int x0, int x1) {
    int cy = y;
    for (const QString& line : lines) {
      const int line_h = h * wrapped_line_count(dc, line, {x0, cy, x1, cy}, flags);
      _draw_text(dc, line, {x0, cy, x1, cy + line_h}, flags);
      cy += line_h;
    }
    return cy;
  };
  const int y_near = column(texts.store_near, near_x0, near_x1);
  const int y_far = column(texts.store_far, far_x0, far_x1);

  // The rule must clear the lowest of the three, as a tall logo can reach below short columns.
  y = std::max({y_near, y_far, logo_bottom}) + w(1.5);
  _draw_hline(dc, y, left, right);
  return y + w(3);
}

}  // namespace pos::printing
