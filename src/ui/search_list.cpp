#include "ui/search_list.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/text_direction.h"
#include "ui/themed_style.h"
#include "ui/widget_style.h"

namespace pos {

namespace {
// A row's band, the list's 1 px border included: the first and the last row give the border
// its pixel, so n rows make a list of exactly n x 35 px.
constexpr int kRowHeight = 35;
constexpr int kBorder = 1;
constexpr int kMaxRows = 5;
// What the list's border and margins and a row's side padding take from the text's width.
constexpr int kRowInset = 2 * (3 + 8) + 4;
}  // namespace

SearchList::SearchList(QWidget* page, bool is_ltr) : QFrame(page), is_ltr_(is_ltr) {
  setObjectName(QStringLiteral("search_results"));
  setFocusPolicy(Qt::NoFocus);
  set_themed_style(
      this, QStringLiteral("QFrame#search_results { background: %1; border: 1px solid %2; }"),
      {ColorPair("white", "#2b2b2b"), ColorPair("#cccccc", "#444444")});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 0, 2, 0);
  layout->setSpacing(0);
  hide();
  page->installEventFilter(this);
}

void SearchList::keep_to_field(const QList<QWidget*>& kept_clear, Width width) {
  keeps_to_field_ = true;
  width_ = width;
  kept_clear_.clear();
  for (QWidget* w : kept_clear) kept_clear_ << w;
}

void SearchList::show_rows(QWidget* field, const QStringList& texts, const QStringList& kept_ends) {
  field_ = field;
  kept_ends_ = kept_ends;
  texts_.clear();
  for (int i = 0; i < texts.size(); ++i) texts_ << texts[i] + kept_ends.value(i);
  highlight_ = -1;
  for (QPushButton* b : buttons_) b->deleteLater();
  buttons_.clear();
  const QFont font = keeps_to_field_ ? field->font() : cairo_font(10);
  for (int i = 0; i < texts_.size(); ++i) {
    auto* b = new QPushButton(ui::caption(texts_[i]), this);
    b->setObjectName(QStringLiteral("search_row"));
    b->setFlat(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->setFont(font);
    apply_text_direction(b);
    // A name longer than the page allows is cut at its end side.
    b->setProperty("pos_elides", true);
    b->setToolTip(texts_[i]);
    connect(b, &QPushButton::clicked, this, [this, i] { emit chosen(i); });
    layout()->addWidget(b);
    buttons_ << b;
  }
  paint_rows();
  // A larger font than the rows were made for (the field's on a large screen) takes taller rows.
  row_height_ = kRowHeight;
  for (QPushButton* b : buttons_) row_height_ = std::max(row_height_, b->sizeHint().height() + 2);
  const int shown = std::min(static_cast<int>(texts_.size()), kMaxRows);
  for (int i = 0; i < buttons_.size(); ++i)
    ui_style::hold_height(buttons_[i],
                          row_height_ - (i == 0 ? kBorder : 0) - (i == shown - 1 ? kBorder : 0));
  place();
  show();
  raise();
}

void SearchList::set_highlight(int index) {
  highlight_ = index;
  paint_rows();
}

void SearchList::close_list() {
  hide();
  for (QPushButton* b : buttons_) b->deleteLater();
  buttons_.clear();
}

void SearchList::paint_rows() {
  const QString align = is_ltr_ ? QStringLiteral("left") : QStringLiteral("right");
  for (int i = 0; i < buttons_.size(); ++i) {
    const ColorPair fill =
        i == highlight_ ? ColorPair("#e1e1e1", "#3a3a3a") : ColorPair("white", "#2b2b2b");
    set_themed_style(buttons_[i],
                     QStringLiteral("QPushButton { background: %1; color: %2; border: none; "
                                    "text-align: ") +
                         align + QStringLiteral("; padding: 0 8px; }"),
                     {fill, ColorPair("black", "#ecf0f1")});
    buttons_[i]->setProperty("highlighted", i == highlight_);
  }
}

void SearchList::place() {
  if (!field_ || !parentWidget()) return;
  const QPoint at = field_->mapTo(parentWidget(), QPoint(0, field_->height()));
  const int rows = std::min(static_cast<int>(texts_.size()), kMaxRows);
  const int page_width = parentWidget()->width();
  int wide = 0;
  int x = 0;
  if (keeps_to_field_ && width_ == Width::Field) {
    wide = std::min(field_->width(), page_width);
    x = at.x();
  } else {
    // As wide as the field, or as its longest row where the page has the room: a narrow field
    // would cut a name to its first letter. It keeps to the field's starting side.
    int widest = 0;
    for (int i = 0; i < buttons_.size(); ++i) {
      // Measured in the two parts it is cut into below.
      const QString end = kept_ends_.value(i);
      const QFontMetrics metrics(buttons_[i]->font());
      widest = std::max(widest, metrics.horizontalAdvance(texts_[i].chopped(end.size())) +
                                    metrics.horizontalAdvance(end) + 1);
    }
    wide = std::min(std::max(field_->width(), widest + kRowInset), page_width);
    x = is_ltr_ ? at.x() : at.x() + field_->width() - wide;
  }
  x = std::clamp(x, 0, std::max(0, page_width - wide));
  const QRect under(x, at.y(), wide, row_height_ * rows);
  setGeometry(x, keeps_to_field_ ? clear_top(under, at.y() - field_->height()) : at.y(), wide,
              under.height());
  // The kept end (a stock, a debt) shows whole; what it leaves of the width takes the rest.
  for (int i = 0; i < buttons_.size(); ++i) {
    const QString end = kept_ends_.value(i);
    const QString start = texts_[i].chopped(end.size());
    const QFontMetrics metrics(buttons_[i]->font());
    const int room = width() - kRowInset - metrics.horizontalAdvance(end);
    // The name is isolated, so an Arabic name never draws a French row's figures its way.
    buttons_[i]->setText(ui::caption(in_interface_direction(
        isolated(metrics.elidedText(start, Qt::ElideRight, std::max(0, room))) + end)));
  }
}

int SearchList::clear_top(const QRect& under_field, int field_top) const {
  const QWidget* page = parentWidget();
  // The bottom of the lowest control kept clear that `r` lies over; -1 for none.
  const auto lowest_covered = [&](const QRect& r) {
    int bottom = -1;
    for (const QPointer<QWidget>& w : kept_clear_) {
      if (!w || !w->isVisible()) continue;
      const QRect at(w->mapTo(page, QPoint(0, 0)), w->size());
      if (at.intersects(r)) bottom = std::max(bottom, at.bottom());
    }
    return bottom;
  };
  QRect below = under_field;
  for (int bottom = lowest_covered(below); bottom >= 0; bottom = lowest_covered(below))
    below.moveTop(bottom + 1);
  if (below.bottom() < page->height()) return below.top();
  QRect above = under_field;
  above.moveBottom(field_top - 1);
  if (above.top() >= 0 && lowest_covered(above) < 0) return above.top();
  return std::max(0, page->height() - under_field.height());
}

bool SearchList::eventFilter(QObject* watched, QEvent* event) {
  // The page was laid out anew: follow the field once the layout has moved it.
  if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) {
    QTimer::singleShot(0, this, [this] {
      if (isVisible()) place();
    });
  }
  return QFrame::eventFilter(watched, event);
}

}  // namespace pos
