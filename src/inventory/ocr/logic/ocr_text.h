#pragma once
// From the engine's word boxes to invoice items: rows rebuilt from word positions (the
// engine's own lines merge or split rows of unevenly spaced tables), then one item per row
// read with plain text rules. The user reviews every item before the purchase is saved.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace pos::inventory::ocr {

// The engine's word-level table as parallel columns, one entry per box. `conf` is the text the
// engine wrote ("-1" for boxes that are not words).
struct WordTable {
  std::vector<QString> text;
  std::vector<QString> conf;
  std::vector<int> left;
  std::vector<int> top;
  std::vector<int> width;
  std::vector<int> height;
};

// One invoice line as read.
struct OcrItem {
  QString name;
  double quantity = 0;
  QString unit;
  double unit_price = 0;
  double total = 0;

  bool operator==(const OcrItem&) const = default;
};

// The unit words, tested in this order against the end of an item's name.
const QStringList& ocr_unit_words();

// One text per visual row, top row first, words left to right joined by a space. Boxes with no
// text or a confidence below 0 (or not a number) are left out. Throws std::invalid_argument
// when a column is shorter than "text".
QStringList group_words_into_rows(const WordTable& data);

// One line: name before the first number, then quantity, unit price and total from the last
// three numbers (quantity 1 when there are only two). None for a line that is no item.
std::optional<OcrItem> parse_ocr_line(const QString& line, const QString& unit_default);
// The items of every line of `raw_text`, in line order.
QList<OcrItem> parse_ocr_text(const QString& raw_text, const QString& unit_default);

}  // namespace pos::inventory::ocr
