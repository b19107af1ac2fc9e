/*
 * Prints a delivery note on A4: the store header, the date, the confirmation text, a table of
 * quantities and product names, and a signature label. The job is started before anything is drawn
 * and finished at the end. One y runs down the page through all the parts, and the headings lambda
 * moves it too. Prices and totals do not appear.
 */
#include "core/db.h"
#include "core/translator.h"
#include "printing/logic/a4_headers.h"
#include "printing/logic/receipt_printer.h"

namespace pos::printing {

void print_delivery_receipt(const InvoiceDocument& doc, PrinterSystem& printers,
                            const PrintTarget& target) {
  const QString printer_name = target_printer(printers, target);
  // The logo is printed only when the setting is exactly "1"; an unset one counts as "0".
  const bool print_logo_enabled =
      get_setting(QStringLiteral("print_logo"), QStringLiteral("0")) == QLatin1String("1");

  A4Page a4 = _create_a4_dc(printers, printer_name);
  PrintSurface& dc = *a4.dc;
  const auto mm = [&](double v) { return _mm_to_px(v, a4.dpi_x); };
  PrintJob job(dc);
  job.start(_(QStringLiteral("delivery_preview_title")) + QStringLiteral(" #") + doc.id_text(),
            target.output_path);

  const bool is_rtl = document_is_rtl();
  // A long date, customer or product name goes on in the next lines within its place.
  const unsigned rtl_flags =
      (is_rtl ? (DT_RTLREADING | DT_RIGHT) : DT_LEFT) | DT_NOCLIP | DT_WORDBREAK;
  const Font font_bold{QStringLiteral("Arial"), mm(3.5), 700};
  const Font font_normal{QStringLiteral("Arial"), mm(3.2), 400};
  // The quantity band is 30 mm wide at the side where reading ends. With a4.left at 100, 30 mm at
  // 300 pixels and 2 mm at 20, a right-to-left page has it from 100 to 400, and names begin at
  // 420.
  const int qty_x0 = is_rtl ? a4.left : a4.right - mm(30);
  const int qty_x1 = is_rtl ? a4.left + mm(30) : a4.right;
  // A name keeps clear of the quantity band.
  const int name_x0 = is_rtl ? qty_x1 + mm(2) : a4.left;
  const int name_x1 = is_rtl ? a4.right : qty_x0 - mm(2);

  int y = _draw_store_header(dc, doc.store, a4.left, a4.right, a4.dpi_x, print_logo_enabled,
                             _(QStringLiteral("delivery_receipt_title")));

  dc.select_font(font_normal);
  const QString date_line = _(QStringLiteral("date"), {isolated(doc.date)});
  const int date_lines = wrapped_line_count(dc, date_line, {a4.left, y, a4.right, y}, rtl_flags);
  _draw_text(dc, date_line, {a4.left, y, a4.right, y + mm(6)}, rtl_flags);
  y += mm(7) * date_lines;

  dc.select_font(font_bold);
  const QString confirm = _(QStringLiteral("delivery_confirm_text"), {isolated(doc.customer.name)});
  const int confirm_lines = wrapped_line_count(dc, confirm, {a4.left, y, a4.right, y}, rtl_flags);
  _draw_text(dc, confirm, {a4.left, y, a4.right, y + mm(8)}, rtl_flags);
  // One line moves y by 12 mm, three lines by 12 + 14 = 26 mm.
  y += mm(12) + mm(7) * (confirm_lines - 1);

  // Captures y by reference: a call leaves it 12 mm lower, at the first row, with the bold font
  // selected.
  const auto headings = [&] {
    dc.select_font(font_bold);
    _draw_text(dc, _(QStringLiteral("quantity")), {qty_x0, y, qty_x1, y + mm(6)}, DT_CENTER);
    _draw_text(dc, _(QStringLiteral("product")), {a4.left, y, a4.right, y + mm(6)}, rtl_flags);
    y += mm(7);
    _draw_text(dc, QString(90, QLatin1Char('-')), {a4.left, y, a4.right, y + mm(4)}, DT_CENTER);
    y += mm(5);
  };
  headings();

  // Rows that do not fit go on to a new page under the same headings.
  for (const InvoiceLine& line : doc.lines) {
    const QString qty = line.quantity_text();
    const QString& name = line.name;
    // The name is measured in the font it is drawn in, before the page check uses the count.
    dc.select_font(font_normal);
    const int lines = wrapped_line_count(dc, name, {name_x0, y, name_x1, y}, rtl_flags);
    // The last line counts as 6 mm and those above it as 7, so a name of three lines needs 20 mm.
    if (y + mm(7) * (lines - 1) + mm(6) > a4.bottom) {
      job.new_page();
      y = mm(15);
      headings();
    }
    // Selected again because headings() may just have left the bold font on the surface.
    dc.select_font(font_normal);
    _draw_text(dc, qty, {qty_x0, y, qty_x1, y + mm(6)}, DT_CENTER);
    _draw_text(dc, name, {name_x0, y, name_x1, y + mm(6)}, rtl_flags);
    y += mm(7) * lines;
  }

  // The gap above the signature label is dropped when the label moves to a new page.
  y += mm(25);
  if (y + mm(6) > a4.bottom) {
    job.new_page();
    y = mm(15);
  }
  dc.select_font(font_normal);
  _draw_text(dc, _(QStringLiteral("delivery_signature_label")), {a4.left, y, a4.right, y + mm(6)},
             rtl_flags);
  job.finish();
}

}  // namespace pos::printing
