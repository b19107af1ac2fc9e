#include "core/db.h"
#include "core/format.h"
#include "core/translator.h"
#include "printing/logic/receipt_printer.h"
#include "printing/logic/roll_page.h"

namespace pos::printing {

namespace {

QVariant required(const QVariantMap& item, const char* key) {
  const QString k = QString::fromLatin1(key);
  if (!item.contains(k)) throw PrintError(std::string("an item has no '") + key + "'");
  return item.value(k);
}

}  // namespace

void print_materials_requirements(const QString& recipe_name, const QVariant& produce_qty,
                                  const QVariantList& items, PrinterSystem& printers) {
  const RollPrinterChoice choice = choose_roll_printer(printers);
  const QString store_name = get_setting(QStringLiteral("store_name"));
  RollPage page(printers, choice.printer_name, choice.paper_width_mm,
                _(QStringLiteral("mfg_requirements_print_title")));

  if (!store_name.isEmpty()) page.draw_line(store_name, page.font_title, page.center_flags, 7);
  page.draw_separator();
  page.draw_line(_(QStringLiteral("mfg_requirements_print_title")), page.font_bold,
                 page.center_flags, 6);
  page.draw_line(_(QStringLiteral("mfg_requirements_recipe_line"),
                   {recipe_name, format_quantity(produce_qty)}),
                 page.font_normal, page.rtl_flags, 5);
  page.draw_separator();

  for (const QVariant& item_value : items) {
    if (item_value.typeId() != QMetaType::QVariantMap)
      throw PrintError("a requirements item is not a mapping");
    const QVariantMap item = item_value.toMap();
    page.draw_line(plain_text(required(item, "name"), QStringLiteral("None")), page.font_bold,
                   page.rtl_flags, 5);
    // Read in this order after the name line, so a missing key stops right there.
    const QString needed = format_quantity(required(item, "needed"));
    const QString stock = format_quantity(required(item, "stock"));
    const QString shortfall = format_quantity(required(item, "shortfall"));
    page.draw_line(_(QStringLiteral("mfg_requirements_item_line"), {needed, stock, shortfall}),
                   page.font_normal, page.rtl_flags, 5);
  }
  page.draw_separator();
  page.finish();
}

}  // namespace pos::printing
