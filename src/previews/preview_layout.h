#pragma once
// Placing the widgets of a previewed document: one column stacked top to bottom, and rows whose
// elements line up from the left or the right edge inward. Sides are physical; each document
// works out its start and end side from the interface language and mirrors itself.

#include <QFont>
#include <QString>
#include <Qt>
#include <vector>

class QBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace pos::previews {

enum class Side { Left, Right };
// How an element stacked in a column takes the width: centred, against one edge, or all of it.
enum class Fill { Center, West, East, Stretch };

// Reading direction of the documents: left to right in English and French only.
struct Direction {
  bool ltr = false;
  Side start = Side::Right;
  Side end = Side::Left;
  Fill anchor_start = Fill::East;
  // Text alignment at the start anchor, inside a cell or a wrapped label.
  Qt::Alignment text_start = Qt::AlignRight;
};
Direction current_direction();

// Space around an element: left, right, above, below.
struct Margins {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};
// The same horizontal margin on both sides and a vertical pair.
Margins margins(int x, int top = 0, int bottom = 0);
inline Margins margins_xy(int x, int y) { return margins(x, y, y); }

// The document font at `size` pixels.
QFont cairo(int size, bool bold = false, bool italic = false);

// A label in that font; `color` empty keeps the theme's text colour. Its background is
// transparent so the frame under it shows.
QLabel* make_label(const QString& text, const QFont& font, const QString& color = {});
// A label whose text wraps within its column's width, from `text_start`: a long name goes on in
// the next lines instead of widening the document past its window. Stacked with Fill::Stretch,
// as a label placed against an edge gets one line's height.
QLabel* make_wrapped_label(const QString& text, const QFont& font, Qt::Alignment text_start,
                           const QString& color = {});
// A table cell: at least `min_width` wide, wider when its text needs it (never cut).
QLabel* make_cell(const QString& text, const QFont& font, int min_width, const QString& color = {});
// A table cell for a name: at least `min_width` wide, taking the row's free width, and its text
// wrapped into as many lines as it needs there (a long name never widens the table past its
// window, never cut), from the reading start.
QLabel* make_name_cell(const QString& text, const QFont& font, int min_width,
                       Qt::Alignment text_start);
// Gives every cell of a column the width of its widest one, so that a figure shows whole and the
// heading stands over its figures: `columns[i]` holds column i's cells, heading included.
void align_columns(const std::vector<std::vector<QLabel*>>& columns);
// Colour and transparency of an existing label (also an ArabicLabel).
void style_label(QLabel* label, const QFont& font, const QString& color = {});

// A plain container with no background of its own.
QWidget* make_frame(QWidget* parent = nullptr);
// A frame named `name` filled with one colour; with a radius and a border when given.
QWidget* make_box(const QString& name, const QString& background, int radius = 0,
                  int border_width = 0, const QString& border_color = {});

// The column layout of a container (made on first use, no margins or spacing).
QVBoxLayout* column_of(QWidget* container);
// Adds `widget` below what the column already holds.
void stack(QWidget* container, QWidget* widget, Fill fill, const Margins& m = {});

// One row of a container: elements placed at a side take the next strip from that edge
// inward; expanding elements share what the fixed ones leave.
class SideRow {
 public:
  explicit SideRow(QWidget* container) : container_(container) {}
  SideRow(const SideRow&) = delete;
  SideRow& operator=(const SideRow&) = delete;
  // Lays the row out; nothing may be placed afterwards.
  ~SideRow();

  // `vertical`: Qt::AlignTop, Qt::AlignVCenter, or 0 to fill the row's height.
  void place(QWidget* widget, Side side, const Margins& m = {}, bool expand = false,
             Qt::Alignment vertical = Qt::AlignVCenter);

 private:
  struct Item {
    QWidget* widget;
    Margins m;
    bool expand;
    Qt::Alignment vertical;
  };
  QWidget* container_;
  std::vector<Item> left_;
  std::vector<Item> right_;
};

}  // namespace pos::previews
