/*
 * Draws the top block of an A4 page, starting at the 15 mm top margin, and returns the y under it,
 * where the caller's own content begins. One running y goes through the store name, the filled
 * identity lines and the title. Each text is first measured for its wrapped lines, then drawn, and
 * y moves down by that many line heights. The logo stands outside this flow: it starts at the same
 * y and does not move it.
 */
#include <QFileInfo>
#include <iostream>

#include "core/colon_label.h"
#include "core/translator.h"
#include "platform/logic/print_image.h"
#include "printing/logic/a4_headers.h"

namespace pos::printing {

int _draw_store_header(PrintSurface& dc, const StoreIdentity& store, int left, int right, int dpi_x,
                       bool print_logo_enabled, const QString& title) {
  const auto mm = [dpi_x](double v) { return _mm_to_px(v, dpi_x); };
  int y = mm(15);
  const bool is_rtl = document_is_rtl();
  // A long name or address goes on in the next lines, never past the margins.
  const unsigned rtl_flags =
      (is_rtl ? (DT_RTLREADING | DT_RIGHT) : DT_LEFT) | DT_NOCLIP | DT_WORDBREAK;
  const unsigned center_flags = DT_CENTER | DT_NOCLIP | DT_WORDBREAK;
  const Font font_title{QStringLiteral("Arial"), mm(6), 700};
  const Font font_doc_title{QStringLiteral("Arial"), mm(5), 700};
  const Font font_normal{QStringLiteral("Arial"), mm(3.2), 400};

  // The logo is optional: an image that fails to load or draw is logged, and the text is still
  // printed.
  if (print_logo_enabled) {
    const QString& logo_path = store.logo_path;
    if (!logo_path.isEmpty() && QFileInfo::exists(logo_path)) {
      try {
        const QImage img = _load_logo_rgb(logo_path);
        const int logo_w = mm(30);
        // The next line divides by the width, so zero has to leave here.
        if (img.width() <= 0) throw PrintError("image has zero width");
        // A 600 x 200 image with logo_w at 300 gives a ratio of 0.5 and a height of 100.
        const double ratio = static_cast<double>(logo_w) / img.width();
        const int logo_h = static_cast<int>(img.height() * ratio);
        const QImage scaled = platform::resize_lanczos(img, logo_w, logo_h);
        _draw_image(dc, scaled, {left, y, left + logo_w, y + logo_h});
      } catch (const std::exception& e) {
        std::cerr << "Error printing logo: " << e.what() << std::endl;
      }
    }
  }

  const QString& store_name = store.name;
  const std::pair<const QString&, const char*> identity[] = {
      {store.phone, "inv_phone_label"},
      {store.address, "inv_address_label"},
      {store.commercial_register_no, "inv_rc_label"},
      {store.tax_no, "inv_nif_label"},
      {store.statistical_id_no, "inv_nis_label"},
      {store.bank_account_no, "inv_cb_label"},
  };

  // Selected before measuring, as the line count depends on the font.
  dc.select_font(font_title);
  const int name_lines = wrapped_line_count(dc, store_name, {left, y, right, y}, rtl_flags);
  _draw_text(dc, store_name, {left, y, right, y + mm(8)}, rtl_flags);
  y += mm(9) * name_lines;

  dc.select_font(font_normal);
  for (const auto& [value, label_key] : identity) {
    if (value.isEmpty()) continue;
    const QString line = colon_line(_(QString::fromLatin1(label_key)), isolated(value));
    const int lines = wrapped_line_count(dc, line, {left, y, right, y}, rtl_flags);
    _draw_text(dc, line, {left, y, right, y + mm(5)}, rtl_flags);
    y += mm(5) * lines;
  }
  y += mm(5);

  dc.select_font(font_doc_title);
  const int title_lines = wrapped_line_count(dc, title, {left, y, right, y}, center_flags);
  _draw_text(dc, title, {left, y, right, y + mm(8)}, center_flags);
  y += mm(10) * title_lines;
  return y;
}

}  // namespace pos::printing
