/*
 * Prints a short sample on the named printer in the given paper size: the store's name if one is
 * set, then a title and the printer's name between separators. RollPage gets the printer and
 * output path up front, and finish comes after the last line.
 */
#include "core/db.h"
#include "core/translator.h"
#include "printing/logic/receipt_printer.h"
#include "printing/logic/roll_page.h"

namespace pos::printing {

void print_test_page(const QString& printer_name, const QString& paper_size,
                     PrinterSystem& printers, const QString& output_path) {
  const QString store_name = get_setting(QStringLiteral("store_name"));
  RollPage page(printers, printer_name, paper_width_for(paper_size),
                _(QStringLiteral("printer_info")), output_path);
  if (!store_name.isEmpty()) page.draw_line(store_name, page.font_title, page.center_flags, 7);
  page.draw_separator();
  page.draw_line(_(QStringLiteral("printer_info")), page.font_bold, page.center_flags, 6);
  page.draw_line(_(QStringLiteral("selected_printer"), {isolated(printer_name)}), page.font_normal,
                 page.rtl_flags, 5);
  page.draw_separator();
  page.finish();
}

}  // namespace pos::printing
