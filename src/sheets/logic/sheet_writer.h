#pragma once
// One table written as a one-sheet workbook or as CSV: title lines over every column, the
// headings in the accent colour, then the rows. Texts are always text cells, never formulas.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace pos::sheets {

// A text, or a number written as a number.
struct SheetCell {
  QString text;
  std::optional<double> number;

  static SheetCell of_text(const QString& t) { return {t, std::nullopt}; }
  static SheetCell of_number(double v) { return {QString(), v}; }
};

// A picture over a cell, anchored at the cell's top-left corner.
struct SheetPicture {
  int row = 0;  // index into SheetTable::rows
  int column = 0;
  QByteArray image;  // PNG or JPEG bytes
  double x_scale = 1.0;
  double y_scale = 1.0;
};

enum class HeadingStyle {
  accent,        // bold white on the accent colour
  bold_centred,  // bold and centred, no fill
};

struct SheetTable {
  QString sheet_name;  // cut to 31 characters when written
  bool right_to_left = false;
  QStringList title_lines;
  QStringList headings;
  HeadingStyle heading_style = HeadingStyle::accent;
  std::vector<std::vector<SheetCell>> rows;
  bool centre_cells = true;  // false: the cells keep the sheet's default alignment
  // Column widths in characters; where missing, the longest text of the column plus 4.
  std::vector<double> widths;
  // Heights in points of the rows named by their index into `rows`; the others keep the
  // default height.
  std::vector<std::pair<int, double>> row_heights;
  std::vector<SheetPicture> pictures;
};

// The longest text of each column plus 4; the title lines count in the first column and numbers
// as their stored text.
std::vector<double> content_widths(const SheetTable& table);

// Writes the workbook to `path`; throws std::runtime_error with the writer's reason.
void write_xlsx(const SheetTable& table, const QString& path);

// UTF-8 with a byte-order mark, comma separated, CRLF line ends, quoted where needed. A text that
// a spreadsheet would take for a formula ("=", "+", "-", "@", tab, CR first) gets a leading "'".
QByteArray csv_bytes(const SheetTable& table);
void write_csv(const SheetTable& table, const QString& path);

// Runs `write` on a temporary file beside `path` and renames it to `path` once `write` returned;
// on any failure the temporary file is removed and `path` stays as it was. Throws
// std::runtime_error.
void write_replacing(const QString& path, const std::function<void(const QString& temp)>& write);

// A file name proposal made of [A-Za-z0-9._-] only: every other character becomes "_", runs of
// "_" fold into one; never empty.
QString safe_file_name(const QString& text);

}  // namespace pos::sheets
