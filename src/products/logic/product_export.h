#pragma once
// The products list written to a workbook as shown: its rows in table order, its shown columns
// in display order under their headings, and each product's picture in the picture column.

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "sheets/logic/sheet_writer.h"

namespace pos::products {

struct ExportRow {
  QStringList values;  // in the order of ExportTable::columns
  QString image_path;  // the piece unit's picture, whichever unit the row shows
};

struct ExportTable {
  QStringList columns;               // every column key, in the table's order
  QStringList shown;                 // the shown keys, in display order
  QHash<QString, QString> headings;  // key to heading text; a missing key is its own heading
  std::vector<ExportRow> rows;
  QString sheet_title;    // the translated "product"
  QString no_image_text;  // the translated "pt_no_image"
};

inline constexpr int kPictureSize = 50;          // pixels, each side
inline constexpr double kPictureRowHeight = 40;  // points
inline constexpr double kPictureColumnWidth = 12;

// `done` of `total` rows laid out.
using ExportProgress = std::function<void(int done, int total)>;

// The sheet: bold centred headings, left-to-right, every value a text cell; a row whose picture
// file can be read gets the picture at its picture cell and a height of 40 points, any other
// picture cell the no-image text. Widths: the longest text of a column plus 2, between 10 and
// 40; the picture column 12.
sheets::SheetTable export_layout(const ExportTable& table, const ExportProgress& progress = {});

// Writes the workbook through a temporary file beside `path`, so a failure leaves `path` as it
// was. Throws std::runtime_error with the writer's reason.
void write_products_xlsx(const sheets::SheetTable& layout, const QString& path);

}  // namespace pos::products
