/*
 * Turns a list of short materials into a plain description of a sheet and then into an xlsx file.
 * requirements_sheet settles every text, row and column width without touching the disk, and
 * write_requirements_xlsx copies that result into the table form of the sheet writer.
 * requirements_file_name yields a bare name with no folder.
 */
#include "manufacturing/logic/requirements_sheet.h"

#include "core/format.h"
#include "core/text.h"
#include "core/translator.h"
#include "sheets/logic/sheet_writer.h"

namespace pos::manufacturing {

RequirementsSheet requirements_sheet(const QString& finished_name, double quantity,
                                     const std::vector<ShortageItem>& items) {
  RequirementsSheet sheet;
  // Excel accepts at most 31 characters in a sheet name, so a longer translated title is cut.
  sheet.sheet_name = _(QStringLiteral("mfg_requirements_print_title")).left(31);
  sheet.right_to_left = !is_ltr();
  sheet.title_line =
      _(QStringLiteral("mfg_requirements_recipe_line"), {finished_name, format_quantity(quantity)});
  sheet.headings = {_(QStringLiteral("mfg_col_product")),
                    _(QStringLiteral("mfg_requirements_col_needed")),
                    _(QStringLiteral("mfg_requirements_col_stock")),
                    _(QStringLiteral("mfg_requirements_col_shortfall"))};
  sheet.items = items;
  // Each column as wide as its longest text plus 4; numbers count as their stored text.
  std::array<qsizetype, 4> longest{sheet.title_line.size(), 0, 0, 0};
  for (int c = 0; c < 4; ++c) longest[c] = std::max(longest[c], sheet.headings[c].size());
  for (const ShortageItem& item : items) {
    longest[0] = std::max(longest[0], item.name.size());
    longest[1] = std::max(longest[1], number_text(item.needed).size());
    longest[2] = std::max(longest[2], number_text(item.stock).size());
    longest[3] = std::max(longest[3], number_text(item.shortfall).size());
  }
  // A title line of 30 characters over names of at most 12 gives the first column 30 + 4 = 34.
  // Without items the widths come from the title line and the headings alone.
  for (int c = 0; c < 4; ++c) sheet.widths[c] = static_cast<double>(longest[c] + 4);
  return sheet;
}

QString requirements_file_name(const QString& finished_name, const QDateTime& now) {
  QString safe = finished_name;
  // A name such as "A/B: 5" becomes "AB 5", since Windows forbids these characters in file names.
  for (QChar c : QStringLiteral("\\/:*?\"<>|")) safe.remove(c);
  return _(QStringLiteral("mfg_requirements_print_title")) + QLatin1Char('_') + safe +
         QLatin1Char('_') + now.toString(QStringLiteral("yyyyMMdd_HHmmss")) +
         QStringLiteral(".xlsx");
}

void write_requirements_xlsx(const RequirementsSheet& sheet, const QString& path) {
  sheets::SheetTable table;
  table.sheet_name = sheet.sheet_name;
  table.right_to_left = sheet.right_to_left;
  table.title_lines = {sheet.title_line};
  // At most four headings go on, to match the four cells of each row below.
  table.headings = sheet.headings.mid(0, 4);
  for (const ShortageItem& item : sheet.items) {
    table.rows.push_back(
        {sheets::SheetCell::of_text(item.name), sheets::SheetCell::of_number(item.needed),
         sheets::SheetCell::of_number(item.stock), sheets::SheetCell::of_number(item.shortfall)});
  }
  table.widths.assign(sheet.widths.begin(), sheet.widths.end());
  sheets::write_xlsx(table, path);
}

}  // namespace pos::manufacturing
