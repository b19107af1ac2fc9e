/*
 * Prints the shortage list on the roll: a head with the store name, title, recipe and quantity,
 * then two lines per material and a closing separator. RollPage holds the cursor, so the order of
 * the calls is the order on paper.
 */
#include "core/db.h"
#include "core/format.h"
#include "core/translator.h"
#include "printing/logic/receipt_printer.h"
#include "printing/logic/roll_page.h"

namespace pos::printing {

void print_materials_requirements(const QString& recipe_name, double produce_qty,
                                  const std::vector<ShortageItem>& items, PrinterSystem& printers,
                                  const PrintTarget& target) {
  const RollPrinterChoice choice = choose_roll_printer(printers, target.printer);
  const QString store_name = get_setting(QStringLiteral("store_name"));
  RollPage page(printers, choice.printer_name, choice.paper_width_mm,
                _(QStringLiteral("mfg_requirements_print_title")), target.output_path);

  if (!store_name.isEmpty()) page.draw_line(store_name, page.font_title, page.center_flags, 7);
  page.draw_separator();
  page.draw_line(_(QStringLiteral("mfg_requirements_print_title")), page.font_bold,
                 page.center_flags, 6);
  page.draw_line(_(QStringLiteral("mfg_requirements_recipe_line"),
                   {recipe_name, format_quantity(produce_qty)}),
                 page.font_normal, page.rtl_flags, 5);
  page.draw_separator();

  // With no items the head and the closing separator still print.
  for (const ShortageItem& item : items) {
    // The name has a line of its own, so a long one wraps without pushing the figures about.
    page.draw_line(item.name, page.font_bold, page.rtl_flags, 5);
    page.draw_line(_(QStringLiteral("mfg_requirements_item_line"),
                     {figure(format_quantity(item.needed)), figure(format_quantity(item.stock)),
                      figure(format_quantity(item.shortfall))}),
                   page.font_normal, page.rtl_flags, 5);
  }
  page.draw_separator();
  // Must stay last: it measures the roll's length from the cursor and then releases the device, so
  // no draw call may follow it.
  page.finish();
}

}  // namespace pos::printing
