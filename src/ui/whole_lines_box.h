#pragma once
// A scrolling box of rows whose wrapped texts (a sale's long product names) show in whole lines:
// as it opens, a line its lower edge would cut is left out of view, below an empty strip, until
// the box is scrolled to it, and its scroll bar steps by a line. So every line of a name shows
// whole, or the box scrolls to it. The box draws the text of its rows' word-wrapped labels itself,
// from the one layout it reads their lines from, and holds each label at least as tall as them.

#include <QList>
#include <QRect>
#include <QScrollArea>

class QLabel;

namespace pos {

class WholeLinesBox : public QScrollArea {
  Q_OBJECT

 public:
  explicit WholeLinesBox(QWidget* parent = nullptr);

  // Where a box draws the lines of a word-wrapped label of its rows, in the label's pixels (each
  // line's text, from its top to its bottom); empty for a label no box draws.
  static QList<QRect> label_lines(const QLabel* label);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Draws the text of the word-wrapped labels of the rows from here on.
  void take_labels();
  // Fits the lower edge once the events queued now have run: a layout under way has moved the
  // lines.
  void fit_soon();
  // Moves the view's lower edge up to the top of the line it would cut at the box's top, if any.
  void fit_lower_edge();
  // The lines of the word-wrapped labels of the box's widget, in the widget's pixels.
  QList<QRect> text_lines() const;

  int cut_ = 0;
  bool fitting_ = false;
  bool fit_queued_ = false;
};

}  // namespace pos
