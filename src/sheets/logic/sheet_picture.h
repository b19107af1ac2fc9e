#pragma once
// Pictures for workbook cells: a file decoded first, so only real pictures reach the sheet, and
// handed over at a size of our choosing, so the cell shows it at the asked pixels whatever
// density the file carries.

#include <QSize>
#include <QString>
#include <optional>

#include "sheets/logic/sheet_writer.h"

namespace pos::sheets {

// The picture of the file at `path` for the cell at `row` (index into the table's rows) and
// `column`, shown at `display` pixels: a JPEG file stays JPEG, any other picture becomes PNG
// (transparency kept), drawn at twice the display size for a sharp zoom. None when the path is
// empty, names no file, or the file cannot be read as a picture.
std::optional<SheetPicture> sheet_picture(const QString& path, int row, int column, QSize display);

}  // namespace pos::sheets
