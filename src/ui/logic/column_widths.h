#pragma once
// How a table's width goes to its columns: a column of figures (amounts, quantities, counts,
// dates) always gets what its longest shown value needs, and text columns give way first, the
// widest of them before the others.

#include <QStringView>
#include <vector>

namespace pos {

// What a cell's text shows, as far as its column's width goes.
enum class CellKind {
  // Nothing to read: empty, or a dash standing for no value.
  blank,
  // A number or a date and time, with at most one short unit or currency word: "1,440.00",
  // "-12.5 %", "1,440.00 DZD", "2026-12-29 16:32:05", "3 kg".
  figure,
  text,
};
CellKind cell_kind(QStringView text);

// Splits `data_width` pixels among columns strictly in proportion to their weights.
std::vector<int> split_widths(const std::vector<int>& weights, int data_width);

// What one displayed column asks of the table: the pixels that show its heading and its cells
// whole, and whether it holds figures only (no cell of text).
struct ColumnFit {
  int need = 0;
  bool figures = false;
  // A text column that gives way before the other text columns: a name whose tool tip shows
  // it whole, beside texts that read wrong cut (who wrote a row).
  bool gives_way = false;
};

// The pixel widths of the columns, adding up to `data_width`. While every column gets its need
// from the weights' proportions, they are the proportions; with room for every need, no column
// is given less than its need and the rest follows the weights; short of room, every figure
// column keeps its need and the text columns share what is left, the widest cut down first
// (those that give way first alone, while the others fit whole beside them).
// Only when the figures alone are wider than the table does every column shrink by its need.
std::vector<int> fit_column_widths(const std::vector<int>& weights,
                                   const std::vector<ColumnFit>& fits, int data_width);

}  // namespace pos
