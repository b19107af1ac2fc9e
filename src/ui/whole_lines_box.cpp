#include "ui/whole_lines_box.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QLabel>
#include <QMetaObject>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace pos {

namespace {

// The text of one word-wrapped label of the box, laid out and painted here instead of by the
// label: the lines the box fits its edge to are the lines on screen, from one layout.
class DrawnText final : public QObject {
 public:
  static constexpr const char* kName = "pos_drawn_text";

  explicit DrawnText(QLabel* label)
      : QObject(label), label_(label), least_height_(label->minimumHeight()) {
    setObjectName(QString::fromLatin1(kName));
    doc_.setDocumentMargin(0);
    label->installEventFilter(this);
    fit_height();
    label->update();
  }

  static DrawnText* of(const QLabel* label) {
    return static_cast<DrawnText*>(
        label->findChild<QObject*>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly));
  }

  QList<QRect> lines() {
    lay_out();
    QList<QRect> out;
    for (QTextBlock block = doc_.begin(); block.isValid(); block = block.next()) {
      const QTextLayout* layout = block.layout();
      const QPointF at = origin_ + layout->position();
      for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        const QRectF text = line.naturalTextRect().translated(at);
        const int top = static_cast<int>(std::floor(text.top()));
        const int left = static_cast<int>(std::floor(text.left()));
        out << QRect(left, top, static_cast<int>(std::ceil(text.right())) - left,
                     static_cast<int>(std::ceil(text.bottom())) - top);
      }
    }
    return out;
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      paint();
      return true;
    }
    if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange ||
        event->type() == QEvent::StyleChange)
      fit_height();
    return false;
  }

 private:
  QRect room() const {
    const int m = label_->margin();
    return label_->contentsRect().adjusted(m, m, -m, -m);
  }

  // Lays the label's text out again only when what it depends on changed; places it in the
  // label's rectangle as the label's alignment asks.
  void lay_out() {
    const QRect r = room();
    const bool rich = label_->textFormat() == Qt::RichText ||
                      (label_->textFormat() == Qt::AutoText && Qt::mightBeRichText(label_->text()));
    const Qt::LayoutDirection direction =
        rich ? label_->layoutDirection()
             : (label_->text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    const Qt::Alignment align = label_->alignment();
    if (label_->text() != text_ || label_->font() != font_ || r.width() != width_ ||
        rich != rich_ || direction != direction_ || align != align_) {
      text_ = label_->text();
      font_ = label_->font();
      width_ = r.width();
      rich_ = rich;
      direction_ = direction;
      align_ = align;
      doc_.setDefaultFont(font_);
      QTextOption option(align & Qt::AlignHorizontal_Mask);
      option.setTextDirection(direction);
      option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
      doc_.setDefaultTextOption(option);
      if (rich)
        doc_.setHtml(text_);
      else
        doc_.setPlainText(text_);
      doc_.setTextWidth(std::max(1, width_));
    }
    const qreal spare = std::max<qreal>(0, r.height() - doc_.size().height());
    qreal y = 0;
    if (align & Qt::AlignBottom)
      y = spare;
    else if (align & Qt::AlignVCenter)
      y = std::floor(spare / 2);
    origin_ = QPointF(r.left(), r.top() + y);
  }

  // The label is at least as tall as the lines drawn in it, its frame and margins around them.
  int least_height() const {
    return std::max(least_height_, static_cast<int>(std::ceil(doc_.size().height())) +
                                       (label_->height() - room().height()));
  }
  void fit_height() {
    lay_out();
    const int least = least_height();
    if (label_->minimumHeight() != least) label_->setMinimumHeight(least);
  }

  void paint() {
    lay_out();
    // A new text takes its height once the painting is done.
    if (least_height() != label_->minimumHeight())
      QMetaObject::invokeMethod(
          this, [this] { fit_height(); }, Qt::QueuedConnection);
    QPainter painter(label_);
    QAbstractTextDocumentLayout::PaintContext context;
    const QPalette::ColorGroup group = label_->isEnabled() ? QPalette::Active : QPalette::Disabled;
    context.palette = label_->palette();
    context.palette.setColor(QPalette::Text,
                             label_->palette().color(group, label_->foregroundRole()));
    painter.translate(origin_);
    doc_.documentLayout()->draw(&painter, context);
  }

  QLabel* label_;
  int least_height_;
  QTextDocument doc_;
  QString text_;
  QFont font_;
  int width_ = -1;
  bool rich_ = false;
  Qt::LayoutDirection direction_ = Qt::LeftToRight;
  Qt::Alignment align_;
  QPointF origin_;
};

// The labels whose text the box draws: word-wrapped text without a frame of its own.
bool drawn_by_box(const QLabel* label) {
  return label->wordWrap() && label->frameShape() == QFrame::NoFrame && !label->text().isEmpty();
}

}  // namespace

QList<QRect> WholeLinesBox::label_lines(const QLabel* label) {
  DrawnText* text = DrawnText::of(label);
  return text ? text->lines() : QList<QRect>();
}

WholeLinesBox::WholeLinesBox(QWidget* parent) : QScrollArea(parent) {
  viewport()->installEventFilter(this);
}

void WholeLinesBox::take_labels() {
  if (!widget()) return;
  for (QLabel* label : widget()->findChildren<QLabel*>()) {
    if (!drawn_by_box(label) || DrawnText::of(label)) continue;
    new DrawnText(label);
    label->installEventFilter(this);
  }
}

void WholeLinesBox::fit_soon() {
  if (fit_queued_) return;
  fit_queued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        fit_queued_ = false;
        fit_lower_edge();
      },
      Qt::QueuedConnection);
}

QList<QRect> WholeLinesBox::text_lines() const {
  QList<QRect> out;
  if (!widget()) return out;
  for (const QLabel* label : widget()->findChildren<QLabel*>()) {
    if (!label->isVisibleTo(widget())) continue;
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
  // First the area's own handling, which sets the scroll range as the rows' widget resizes: the
  // fit below has the last word on it.
  const bool handled = QScrollArea::eventFilter(watched, event);
  // The rows' widget, once given, is watched too: its rows wrap anew as it changes size, and a
  // row added to it brings labels to draw.
  if (watched == viewport() && event->type() == QEvent::ChildAdded && widget()) {
    widget()->installEventFilter(this);
    take_labels();
  }
  if (watched == widget()) {
    if (event->type() == QEvent::LayoutRequest) take_labels();
    if (event->type() == QEvent::Resize) fit_lower_edge();
  } else if (watched != viewport() &&
             (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
    // A label drawn here moved or took its height within rows of the same size: its lines are
    // elsewhere once the layout is done.
    fit_soon();
  }
  return handled;
}

void WholeLinesBox::fit_lower_edge() {
  if (fitting_ || !widget()) return;
  fitting_ = true;
  take_labels();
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
  // The scroll range follows the view's height as it is now: measured against a height the
  // view had before, the end of the rows stayed out of reach, its last line cut by the edge.
  const int reach = std::max(0, widget()->height() - viewport()->height());
  if (verticalScrollBar()->maximum() != reach) {
    verticalScrollBar()->setRange(0, reach);
    verticalScrollBar()->setPageStep(viewport()->height());
  }
  fitting_ = false;
}

}  // namespace pos
