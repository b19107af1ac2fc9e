/*
 * Turns product rows already held in memory into a sheet layout, and writes such a layout to a
 * workbook. The layout step first resolves each shown key to its place in a row's values, then
 * fills the cells row by row while tracking the longest text of each column, and derives the
 * widths last. The output file is touched only by the writing step, which takes the finished
 * layout.
 */
#include "products/logic/product_export.h"

#include <algorithm>

#include "sheets/logic/sheet_picture.h"

namespace pos::products {

namespace {

// With 450 rows, progress is reported at 200, 400 and 450; with no rows it is not reported.
constexpr int kProgressEvery = 200;

// Characters as a reader counts them: one per code point.
qsizetype text_length(const QString& text) {
  qsizetype n = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A character outside the basic plane, such as an emoji, takes two UTF-16 units; skipping the
    // low one counts it once.
    if (!text[i].isLowSurrogate()) ++n;
  }
  return n;
}

}  // namespace

sheets::SheetTable export_layout(const ExportTable& table, const ExportProgress& progress) {
  sheets::SheetTable sheet;
  sheet.sheet_name = table.sheet_title;
  sheet.heading_style = sheets::HeadingStyle::bold_centred;
  sheet.centre_cells = false;
  std::vector<int> source;  // per shown column, its place in a row's values
  std::vector<qsizetype> longest;
  int picture_column = -1;
  for (const QString& key : table.shown) {
    const QString heading = table.headings.value(key, key);
    sheet.headings << heading;
    longest.push_back(text_length(heading));
    // indexOf gives -1 for a key that is not among the columns; its cells then stay blank under
    // the heading.
    source.push_back(static_cast<int>(table.columns.indexOf(key)));
    // Only the first "image" key becomes the picture column.
    if (key == QLatin1String("image") && picture_column < 0)
      picture_column = static_cast<int>(source.size()) - 1;
  }

  const int total = static_cast<int>(table.rows.size());
  sheet.rows.reserve(table.rows.size());
  for (int r = 0; r < total; ++r) {
    const ExportRow& row = table.rows[static_cast<size_t>(r)];
    std::vector<sheets::SheetCell> cells;
    cells.reserve(source.size());
    for (size_t c = 0; c < source.size(); ++c) {
      QString text;
      if (static_cast<int>(c) == picture_column) {
        if (auto picture = sheets::sheet_picture(row.image_path, r, picture_column,
                                                 QSize(kPictureSize, kPictureSize))) {
          sheet.pictures.push_back(std::move(*picture));
          sheet.row_heights.emplace_back(r, kPictureRowHeight);
        } else {
          text = table.no_image_text;
        }
      } else if (source[c] >= 0) {
        text = row.values.value(source[c]);
      }
      longest[c] = std::max(longest[c], text_length(text));
      cells.push_back(sheets::SheetCell::of_text(text));
    }
    sheet.rows.push_back(std::move(cells));
    if (progress && ((r + 1) % kProgressEvery == 0 || r + 1 == total)) progress(r + 1, total);
  }

  for (size_t c = 0; c < longest.size(); ++c) {
    // A longest text of 5 gives 7, raised to 10; 20 gives 22; 60 gives 62, cut to 40.
    const double width = static_cast<int>(c) == picture_column
                             ? kPictureColumnWidth
                             : std::clamp<double>(static_cast<double>(longest[c] + 2), 10, 40);
    sheet.widths.push_back(width);
  }
  return sheet;
}

void write_products_xlsx(const sheets::SheetTable& layout, const QString& path) {
  sheets::write_replacing(path,
                          [&layout](const QString& temp) { sheets::write_xlsx(layout, temp); });
}

}  // namespace pos::products
