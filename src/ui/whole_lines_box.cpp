#include "ui/whole_lines_box.h"

#include <QEvent>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace pos {

QList<QRect> WholeLinesBox::label_lines(const QLabel* label) {
  QTextDocument doc;
  doc.setDefaultFont(label->font());
  doc.setDocumentMargin(0);
  const QRect room = label->contentsRect();
  doc.setTextWidth(room.width());
  if (label->textFormat() == Qt::RichText ||
      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
    doc.setHtml(label->text());
  else
    doc.setPlainText(label->text());
  const QSize size(static_cast<int>(std::ceil(doc.idealWidth())),
                   static_cast<int>(std::ceil(doc.size().height())));
  const QRect at = QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                       size.boundedTo(room.size()), room);
  QList<QRect> out;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    const QTextLayout* layout = block.layout();
    const QPointF origin = layout->position();
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QRectF line = layout->lineAt(i).rect().translated(origin);
      out << QRect(
          at.x() + static_cast<int>(line.x()), at.y() + static_cast<int>(std::floor(line.y())),
          static_cast<int>(std::ceil(line.width())), static_cast<int>(std::ceil(line.height())));
    }
  }
  return out;
}

WholeLinesBox::WholeLinesBox(QWidget* parent) : QScrollArea(parent) {
  viewport()->installEventFilter(this);
}

QList<QRect> WholeLinesBox::text_lines() const {
  QList<QRect> out;
  if (!widget()) return out;
  for (const QLabel* label : widget()->findChildren<QLabel*>()) {
    if (!label->wordWrap() || !label->isVisibleTo(widget()) || label->text().isEmpty()) continue;
    const QPoint at = label->mapTo(widget(), QPoint());
    for (const QRect& line : label_lines(label)) out << line.translated(at);
  }
  return out;
}

void WholeLinesBox::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  fit_lower_edge();
}

bool WholeLinesBox::eventFilter(QObject* watched, QEvent* event) {
  // The rows' widget, once given, is watched too: its rows wrap anew as it changes size.
  if (watched == viewport() && event->type() == QEvent::ChildAdded && widget())
    widget()->installEventFilter(this);
  if (watched == widget() && event->type() == QEvent::Resize) fit_lower_edge();
  return QScrollArea::eventFilter(watched, event);
}

void WholeLinesBox::fit_lower_edge() {
  if (fitting_ || !widget()) return;
  fitting_ = true;
  // The height the box has for its view, the strip left empty included.
  const int full = viewport()->height() + cut_;
  int lower = full;
  // A box that holds its rows whole cuts none of their lines. The edge is fitted to the view as
  // it opens, scrolled to its top; scrolled to its end, the last line stands at the lower edge,
  // and a step of the scroll bar is a line.
  if (widget()->height() > full) {
    const QList<QRect> lines = text_lines();
    int step = 0;
    for (const QRect& line : lines) step = step > 0 ? std::min(step, line.height()) : line.height();
    if (step > 0) verticalScrollBar()->setSingleStep(step);
    // Up to the top of the line the edge cuts, then of any line that edge cuts in its turn.
    for (bool moved = true; moved;) {
      moved = false;
      for (const QRect& line : lines) {
        if (line.top() < lower && line.top() + line.height() > lower && line.top() > 0) {
          lower = line.top();
          moved = true;
        }
      }
    }
  }
  if (full - lower != cut_) {
    cut_ = full - lower;
    setViewportMargins(0, 0, 0, cut_);
  }
  fitting_ = false;
}

}  // namespace pos
