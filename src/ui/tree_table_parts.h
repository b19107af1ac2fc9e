#pragma once
// Building blocks of CustomTreeTable's view: header strip, header divider, body view, cell painter.

#include <QCache>
#include <QFont>
#include <QPixmap>
#include <QScrollBar>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "ui/colors.h"

namespace pos {

class CustomTreeTable;
struct TableRow;

class TreeTableHeader : public QWidget {
  Q_OBJECT

 public:
  TreeTableHeader(CustomTreeTable* table, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  CustomTreeTable* table_;
};

// The handle between two header cells: dragging it moves width from one column to the other.
class TreeTableDivider : public QWidget {
  Q_OBJECT

 public:
  TreeTableDivider(CustomTreeTable* table, int left_idx, QWidget* parent);
  int left_idx() const { return left_idx_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  CustomTreeTable* table_;
  int left_idx_;
};

// Keeps the vertical scroll bar exactly as wide as the header's blank end, and draws its groove
// from a picture kept while the bar's size, state and colours stay: the groove is a full-height
// gradient that the raster engine splits over its worker threads, and every scroll repaints
// the bar, so a loaded machine made scrolling wait on those threads.
class TreeTableScrollBar : public QScrollBar {
  Q_OBJECT

 public:
  explicit TreeTableScrollBar(QWidget* parent);
  ~TreeTableScrollBar() override;
  QSize sizeHint() const override;
  // Times the groove was painted by the style rather than taken from the kept picture.
  int groove_renders() const { return groove_renders_; }

 private:
  friend class GrooveKeepingStyle;
  struct GrooveKey {
    QSize size;
    int state = 0;
    int active = 0;
    qint64 palette = 0;
    qreal ratio = 1;
    const QStyle* style = nullptr;
    bool operator==(const GrooveKey&) const = default;
  };
  std::unique_ptr<QStyle> groove_style_;
  QPixmap groove_;
  GrooveKey groove_key_;
  int groove_renders_ = 0;
};

class TreeTableBody : public QTableView {
  Q_OBJECT

 public:
  explicit TreeTableBody(QWidget* parent);
  // Finishes pending item layout so row positions and the scroll range are current.
  void sync_layout();
  // The opaque colour that lies behind the body where it is placed. With one, the body paints
  // its gaps itself and nothing behind it repaints as it scrolls.
  void set_backdrop(const ColorPair& color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<ColorPair> backdrop_;
};

class TreeTableDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  TreeTableDelegate(CustomTreeTable* table, QObject* parent);
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // The part of a body cell that holds its text or button: the cell less the gap to the next.
  QRect content_rect(const QRect& cell, int column) const;
  // Where a cell's text may reach inside its content rect: glyphs stand out a little past
  // their advance, so a text against the edge lost part of its first or last letter.
  static QRect text_room(const QRect& content);
  // `text` as shown in `width` pixels: whole when it fits, else cut at its end with an ellipsis;
  // each line of a text of several lines on its own.
  static QString fitted_text(const QFontMetrics& metrics, const QString& text, int width);
  // The advance of the widest line of `text`.
  static int widest_line(const QFontMetrics& metrics, const QString& text);

  // True when the body cell at `index`, drawn in `cell` (its rect in the viewport), shows its
  // text cut short; such a cell shows its whole text in a tooltip.
  bool is_cut(const QModelIndex& index, const QRect& cell) const;
  // The font the body cell at `index`, drawn in `cell`, shows its text in.
  QFont drawn_font(const QModelIndex& index, const QRect& cell) const;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

  // A button drawn in a body cell: where it stands in the viewport, its text and its font.
  struct CellButton {
    QRect rect;
    QString text;
    QFont font;
    int id = 0;  // which of the cell's buttons, for a table that draws several
  };
  // The buttons the body cell at `index` draws, the cell being at `cell` in the viewport (the
  // view's rect for it): what is painted and what a click hits come from here.
  virtual std::vector<CellButton> cell_buttons(const QModelIndex& index, const QRect& cell) const;

 protected:
  // The text a body cell shows (none for a button) and the font it is drawn in with `room`
  // pixels for it.
  virtual QString shown_text(const TableRow& row, int column) const;
  virtual QFont shown_font(const TableRow& row, int column, int room) const;

 private:
  // A cell text laid out once: shaping a text costs far more than drawing it, and scrolling
  // paints the same texts again and again.
  struct LaidOutText {
    QStaticText text;
    int advance = 0;
    // Texts with breaks or tabs keep the painter's own text drawing.
    bool plain = true;
  };
  const LaidOutText& laid_out(QPainter* painter, const QString& text, bool button) const;
  void draw_text(QPainter* painter, const QRect& rect, Qt::Alignment align, const QString& text,
                 const LaidOutText& laid) const;

  CustomTreeTable* table_;
  // Per font (cell, button): the texts laid out in it, for the font and direction they were
  // laid out with.
  struct TextCache {
    // The least recently drawn text leaves first, one at a time, so a long scroll never stops
    // to drop thousands at once.
    QCache<QString, LaidOutText> texts;
    QFont font;
    Qt::LayoutDirection direction = Qt::LeftToRight;
  };
  mutable TextCache caches_[2];
};

}  // namespace pos
