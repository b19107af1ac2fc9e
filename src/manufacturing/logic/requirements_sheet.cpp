#include "manufacturing/logic/requirements_sheet.h"

#include <xlsxwriter.h>

#include <QFile>
#include <stdexcept>

#include "core/format.h"
#include "core/text.h"
#include "core/translator.h"

namespace pos::manufacturing {

RequirementsSheet requirements_sheet(const QString& finished_name, double quantity,
                                     const std::vector<ShortageItem>& items) {
  RequirementsSheet sheet;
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
  for (int c = 0; c < 4; ++c) sheet.widths[c] = static_cast<double>(longest[c] + 4);
  return sheet;
}

QString requirements_file_name(const QString& finished_name, const QDateTime& now) {
  QString safe = finished_name;
  for (QChar c : QStringLiteral("\\/:*?\"<>|")) safe.remove(c);
  return _(QStringLiteral("mfg_requirements_print_title")) + QLatin1Char('_') + safe +
         QLatin1Char('_') + now.toString(QStringLiteral("yyyyMMdd_HHmmss")) +
         QStringLiteral(".xlsx");
}

namespace {

struct Workbook {
  lxw_workbook* wb;
  explicit Workbook(const QString& path) : wb(workbook_new(QFile::encodeName(path).constData())) {}
  ~Workbook() {
    // Closing writes the file; a book that was closed on success has already been freed.
    if (wb) workbook_close(wb);
  }
  void close() {
    const lxw_error err = workbook_close(wb);
    wb = nullptr;
    if (err != LXW_NO_ERROR) throw std::runtime_error(lxw_strerror(err));
  }
};

void check(lxw_error err) {
  if (err != LXW_NO_ERROR) throw std::runtime_error(lxw_strerror(err));
}

}  // namespace

void write_requirements_xlsx(const RequirementsSheet& sheet, const QString& path) {
  Workbook book(path);
  if (!book.wb) throw std::runtime_error("the workbook cannot be created");
  const QByteArray sheet_name = sheet.sheet_name.toUtf8();
  lxw_worksheet* ws = workbook_add_worksheet(book.wb, sheet_name.constData());
  if (!ws) throw std::runtime_error("the sheet name is not accepted");
  if (sheet.right_to_left) worksheet_right_to_left(ws);

  lxw_format* title = workbook_add_format(book.wb);
  format_set_bold(title);
  format_set_font_size(title, 13);
  format_set_align(title, LXW_ALIGN_CENTER);
  lxw_format* heading = workbook_add_format(book.wb);
  format_set_bold(heading);
  format_set_font_color(heading, 0xFFFFFF);
  format_set_pattern(heading, LXW_PATTERN_SOLID);
  format_set_fg_color(heading, 0x720EEC);
  format_set_bg_color(heading, 0x720EEC);
  format_set_align(heading, LXW_ALIGN_CENTER);
  lxw_format* cell = workbook_add_format(book.wb);
  format_set_align(cell, LXW_ALIGN_CENTER);

  check(worksheet_merge_range(ws, 0, 0, 0, 3, sheet.title_line.toUtf8().constData(), title));
  for (int c = 0; c < sheet.headings.size() && c < 4; ++c)
    check(worksheet_write_string(ws, 1, c, sheet.headings[c].toUtf8().constData(), heading));
  lxw_row_t row = 2;
  for (const ShortageItem& item : sheet.items) {
    check(worksheet_write_string(ws, row, 0, item.name.toUtf8().constData(), cell));
    check(worksheet_write_number(ws, row, 1, item.needed, cell));
    check(worksheet_write_number(ws, row, 2, item.stock, cell));
    check(worksheet_write_number(ws, row, 3, item.shortfall, cell));
    ++row;
  }
  for (int c = 0; c < 4; ++c) check(worksheet_set_column(ws, c, c, sheet.widths[c], nullptr));
  book.close();
}

}  // namespace pos::manufacturing
