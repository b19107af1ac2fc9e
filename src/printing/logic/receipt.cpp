/*
 * Prints a sale as a roll receipt. print_receipt settles the printer, paper size, logo and number
 * of copies from the target and the settings, then _print_one_copy prints each copy as its own
 * document. A copy is drawn from top to bottom through a RollPage, whose y is the current
 * position; draw_logo moves it by hand because it draws on the surface directly.
 */
#include "printing/logic/receipt.h"

#include <QFileInfo>
#include <iostream>

#include "core/colon_label.h"
#include "core/db.h"
#include "core/format.h"
#include "core/translator.h"
#include "platform/logic/print_image.h"
#include "printing/logic/receipt_printer.h"
#include "printing/logic/roll_page.h"

namespace pos::printing {

namespace {

// A logo that cannot be loaded or drawn is reported on stderr and the receipt goes on without it.
void draw_logo(RollPage& page, const QString& path) {
  if (path.isEmpty() || !QFileInfo::exists(path)) return;
  try {
    const QImage img = _load_logo_rgb(path);
    const int logo_w = static_cast<int>(page.page_width * 0.45);
    // A zero width would make the ratio below infinite.
    if (img.width() <= 0) throw PrintError("image has zero width");
    // One ratio for both sides keeps the proportions, and small images are enlarged too. On a 576
    // px page logo_w is 259, so a 500 x 250 image becomes 259 x 129 and starts at x 158.
    const double ratio = static_cast<double>(logo_w) / img.width();
    const int logo_h = static_cast<int>(img.height() * ratio);
    const QImage scaled = platform::resize_lanczos(img, logo_w, logo_h);
    const int logo_x = (page.page_width - logo_w) / 2;
    _draw_image(page.dc(), scaled, {logo_x, page.y, logo_x + logo_w, page.y + logo_h});
    // Moved only after the image is drawn, so a failed logo leaves no gap.
    page.y += logo_h + page.mm(3);
  } catch (const std::exception& e) {
    std::cerr << "Error printing logo: " << e.what() << std::endl;
  }
}

}  // namespace

void _print_one_copy(const InvoiceDocument& doc, const QString& printer_name,
                     const QString& paper_size, bool print_logo_enabled, PrinterSystem& printers,
                     const QString& output_path) {
  const int paper_width_mm = paper_width_for(paper_size);
  // Serves both as the name of the print job and as the heading of the sale below.
  const QString doc_name =
      _(QStringLiteral("inv_facture_title")) + QStringLiteral(" #") + doc.id_text();
  RollPage page(printers, printer_name, paper_width_mm, doc_name, output_path);

  if (print_logo_enabled) draw_logo(page, doc.store.logo_path);

  const QString& store_name = doc.store.name;
  const QString& store_phone = doc.store.phone;
  const QString& store_address = doc.store.address;
  if (!store_name.isEmpty()) page.draw_line(store_name, page.font_title, page.center_flags, 7);
  if (!store_phone.isEmpty())
    page.draw_line(isolated(store_phone), page.font_small, page.center_flags, 5);
  if (!store_address.isEmpty())
    page.draw_line(isolated(store_address), page.font_small, page.center_flags, 5);
  page.draw_separator();

  page.draw_line(doc_name, page.font_bold, page.rtl_flags, 6);
  page.draw_line(_(QStringLiteral("date"), {isolated(doc.date)}), page.font_normal, page.rtl_flags,
                 5);
  page.draw_line(_(QStringLiteral("customer"), {isolated(doc.customer.name)}), page.font_normal,
                 page.rtl_flags, 5);
  page.draw_separator();

  for (const InvoiceLine& line : doc.lines) {
    page.draw_line(line.name, page.font_normal, page.rtl_flags, 5);
    // Each figure is fenced on its own, not the line as a whole. Two pieces at 165 read "2.0 x
    // 165.00 = 330.00"; the total is the line's own value and is not multiplied out here.
    page.draw_line(figure(line.quantity_text()) + QStringLiteral(" x ") +
                       figure(line.unit_price_text()) + QStringLiteral(" = ") +
                       figure(line.line_total_text()),
                   page.font_small, page.rtl_flags, 5);
  }
  page.draw_separator();

  // The four amounts are printed as the document holds them, with nothing added up here, and a
  // zero amount still gets its line.
  const InvoiceTotals& t = doc.totals;
  page.draw_line(colon_line(_(QStringLiteral("total")), money(t.total)), page.font_bold,
                 page.rtl_flags, 6);
  page.draw_line(_(QStringLiteral("paid")) + QStringLiteral(" ") + money(t.paid), page.font_normal,
                 page.rtl_flags, 5);
  page.draw_line(
      _(QStringLiteral("previous_debt_label")) + QStringLiteral(" ") + money(t.previous_debt),
      page.font_normal, page.rtl_flags, 5);
  page.draw_line(_(QStringLiteral("new_debt_label")) + QStringLiteral(" ") + money(t.remaining),
                 page.font_normal, page.rtl_flags, 5);
  page.draw_separator();

  const QString& footer_text = doc.store.footer;
  if (!footer_text.isEmpty()) page.draw_line(footer_text, page.font_small, page.center_flags, 5);
  // Printed whether or not the shop has a footer text.
  page.draw_line(_(QStringLiteral("receipt_thank_you_text")), page.font_bold, page.center_flags, 6);
  page.finish();
}

void print_receipt(const InvoiceDocument& doc, PrinterSystem& printers, const PrintTarget& target) {
  const QString printer_name = target_printer(printers, target);
  const QString paper_size = get_setting(QStringLiteral("paper_size"), QStringLiteral("80mm"));
  // Only the exact text "1" turns the logo on.
  const bool print_logo_enabled =
      get_setting(QStringLiteral("print_logo"), QStringLiteral("0")) == QLatin1String("1");
  // A file holds one copy: a second would only write over the first.
  const int copies =
      target.output_path.isEmpty() &&
              get_setting(QStringLiteral("print_copies"), QStringLiteral("1")) == QLatin1String("2")
          ? 2
          : 1;
  // The choices above are made once, so both copies come out alike. Only the setting "2" gives a
  // second copy; "3" gives one. An exception in the first copy leaves the loop, and the second is
  // not tried.
  for (int i = 0; i < copies; ++i)
    _print_one_copy(doc, printer_name, paper_size, print_logo_enabled, printers,
                    target.output_path);
}

}  // namespace pos::printing
