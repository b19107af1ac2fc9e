// The loadable side of sheets/logic/sheet_writer.h: the workbook writer, its errors turned into
// a text, nothing thrown across the module's edge.

#include <xlsxwriter.h>

#include <exception>
#include <stdexcept>
#include <string>

#include "sheets/logic/sheet_xlsx_abi.h"

namespace pos::sheets {

namespace {

// Owns the library's workbook for the length of one write. workbook_close both writes the file and
// frees the book, so it must run exactly once: through close() on the normal path, or through the
// destructor when an exception cuts the write short.
struct Workbook {
  lxw_workbook* wb;
  explicit Workbook(const QByteArray& path) : wb(workbook_new(path.constData())) {}
  ~Workbook() {
    // Closing writes the file; a book that was closed on success has already been freed.
    if (wb) workbook_close(wb);
  }
  void close() {
    const lxw_error err = workbook_close(wb);
    // Cleared before the error is tested, because the book is freed even when closing fails, and
    // the throw below would otherwise let the destructor close it again.
    wb = nullptr;
    if (err != LXW_NO_ERROR) throw std::runtime_error(lxw_strerror(err));
  }
};

// Turns a library error code into an exception, so that the first failed call ends write_book.
void check(lxw_error err) {
  if (err != LXW_NO_ERROR) throw std::runtime_error(lxw_strerror(err));
}

void write_book(const SheetTable& table, int columns, const QByteArray& path) {
  Workbook book(path);
  if (!book.wb) throw std::runtime_error("the workbook cannot be created");
  // Excel allows 31 characters in a sheet name. The cut is made on the QString, before the
  // conversion, so it cannot split a UTF-8 sequence.
  const QByteArray sheet_name = table.sheet_name.left(31).toUtf8();
  lxw_worksheet* ws = workbook_add_worksheet(book.wb, sheet_name.constData());
  if (!ws) throw std::runtime_error("the sheet name is not accepted");
  if (table.right_to_left) worksheet_right_to_left(ws);

  lxw_format* title = workbook_add_format(book.wb);
  format_set_bold(title);
  format_set_font_size(title, 13);
  format_set_align(title, LXW_ALIGN_CENTER);
  lxw_format* heading = workbook_add_format(book.wb);
  format_set_bold(heading);
  format_set_align(heading, LXW_ALIGN_CENTER);
  if (table.heading_style == HeadingStyle::accent) {
    format_set_font_color(heading, 0xFFFFFF);
    format_set_pattern(heading, LXW_PATTERN_SOLID);
    format_set_fg_color(heading, 0x720EEC);
    format_set_bg_color(heading, 0x720EEC);
  }
  // Left null when cells are not centred, which the library takes as the default format.
  lxw_format* cell = nullptr;
  if (table.centre_cells) {
    cell = workbook_add_format(book.wb);
    format_set_align(cell, LXW_ALIGN_CENTER);
  }

  lxw_row_t row = 0;
  for (const QString& line : table.title_lines) {
    const QByteArray text = line.toUtf8();
    // The library refuses to merge a single cell, so a one-column table gets a plain write. With 4
    // columns the title spans columns 0 to 3.
    if (columns > 1) {
      check(worksheet_merge_range(ws, row, 0, row, columns - 1, text.constData(), title));
    } else {
      check(worksheet_write_string(ws, row, 0, text.constData(), title));
    }
    ++row;
  }
  if (!table.headings.isEmpty()) {
    for (int c = 0; c < table.headings.size(); ++c)
      check(worksheet_write_string(ws, row, c, table.headings[c].toUtf8().constData(), heading));
    ++row;
  }
  // Row heights and pictures count from the first data row. With two title lines and headings,
  // first_row is 3, so a picture for row 0 lands on sheet row 3.
  const lxw_row_t first_row = row;
  for (const auto& cells : table.rows) {
    for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
      // Tests whether a number is present, not its value, so a zero is still written as a number.
      if (cells[c].number) {
        check(worksheet_write_number(ws, row, c, *cells[c].number, cell));
      } else {
        check(worksheet_write_string(ws, row, c, cells[c].text.toUtf8().constData(), cell));
      }
    }
    ++row;
  }
  for (const auto& [index, height] : table.row_heights)
    check(worksheet_set_row(ws, first_row + static_cast<lxw_row_t>(index), height, nullptr));
  for (const SheetPicture& picture : table.pictures) {
    lxw_image_options options{};
    options.x_scale = picture.x_scale;
    options.y_scale = picture.y_scale;
    check(worksheet_insert_image_buffer_opt(
        ws, first_row + static_cast<lxw_row_t>(picture.row), static_cast<lxw_col_t>(picture.column),
        reinterpret_cast<const unsigned char*>(picture.image.constData()),
        static_cast<size_t>(picture.image.size()), &options));
  }
  const std::vector<double>& widths = table.widths;
  for (int c = 0; c < static_cast<int>(widths.size()); ++c)
    check(worksheet_set_column(ws, c, c, widths[c], nullptr));
  // Closed here and not left to the destructor, which has no way to report that writing the file
  // failed.
  book.close();
}

}  // namespace

}  // namespace pos::sheets

// The export has C linkage but takes C++ and Qt types, so the caller and the module must be built
// against matching libraries. All three pointers must be valid; error is written only when the
// result is false.
extern "C" POS_SHEET_XLSX_EXPORT bool pos_sheet_write_xlsx(const pos::sheets::SheetTable* table,
                                                           int columns, const QByteArray* path,
                                                           std::string* error) noexcept {
  try {
    pos::sheets::write_book(*table, columns, *path);
    return true;
  } catch (const std::exception& e) {
    *error = e.what();
  } catch (...) {
    *error = "unknown error";
  }
  return false;
}
