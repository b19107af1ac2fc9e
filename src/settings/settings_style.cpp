#include "settings/settings_style.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

#include "ui/widget_style.h"

namespace pos::settings_ui {

QBoxLayout* side_row(bool from_left, QWidget* parent) {
  auto* row = new QBoxLayout(from_left ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft, parent);
  row->setContentsMargins(0, 0, 0, 0);
  return row;
}

namespace {

// Cards flush with the vertical scroll bar look tucked under it: while the bar shows, the body
// keeps the cards' spacing on its side (the viewport's trailing margin stands next to the bar).
class PageScrollArea : public QScrollArea {
 public:
  explicit PageScrollArea(QWidget* parent) : QScrollArea(parent) {
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int minimum, int maximum) {
      setViewportMargins(0, 0, maximum > minimum ? kCardSpacing : 0, 0);
    });
  }

 private:
  static constexpr int kCardSpacing = 15;
};

}  // namespace

QScrollArea* page_scroll(QWidget* parent, QVBoxLayout** body_layout) {
  QScrollArea* scroll = new PageScrollArea(parent);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("page_scroll_body"));
  body->setStyleSheet(QStringLiteral("#page_scroll_body { background: transparent; }"));
  scroll->viewport()->setAutoFillBackground(false);
  scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
  *body_layout = new QVBoxLayout(body);
  (*body_layout)->setContentsMargins(0, 0, 0, 0);
  (*body_layout)->setSpacing(0);
  scroll->setWidget(body);
  return scroll;
}

namespace {

QSize full_height(const QLabel* label, QSize size) {
  if (label->wordWrap() || !label->pixmap().isNull()) return size;
  const int lines = static_cast<int>(label->text().count(QLatin1Char('\n'))) + 1;
  const QMargins m = label->contentsMargins();
  const int need =
      label->fontMetrics().height() * lines + m.top() + m.bottom() + 2 * label->margin();
  return QSize(size.width(), std::max(size.height(), need));
}

}  // namespace

QSize TextLabel::sizeHint() const { return full_height(this, QLabel::sizeHint()); }

QSize TextLabel::minimumSizeHint() const { return full_height(this, QLabel::minimumSizeHint()); }

FlowRow::FlowRow(bool from_left, QWidget* parent, int spacing)
    : QLayout(parent), from_left_(from_left), spacing_(spacing) {
  setContentsMargins(0, 0, 0, 0);
}

FlowRow::~FlowRow() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowRow::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* FlowRow::takeAt(int index) {
  if (index < 0 || index >= items_.size()) return nullptr;
  return items_.takeAt(index);
}

void FlowRow::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  arrange(rect, true);
}

QSize FlowRow::minimumSize() const {
  QSize size;
  for (const QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
  return size;
}

int FlowRow::arrange(const QRect& rect, bool apply) const {
  int x = 0;
  int y = rect.y();
  int line_height = 0;
  for (QLayoutItem* item : items_) {
    const QSize hint = item->sizeHint();
    if (x > 0 && x + hint.width() > rect.width()) {
      x = 0;
      y += line_height + spacing_;
      line_height = 0;
    }
    if (apply) {
      const int left = from_left_ ? rect.x() + x : rect.right() + 1 - x - hint.width();
      item->setGeometry(QRect(QPoint(left, y), hint));
    }
    x += hint.width() + spacing_;
    line_height = std::max(line_height, hint.height());
  }
  return y + line_height - rect.y();
}

void paint_subtab(QPushButton* button, bool active, const ColorPair& idle_fill) {
  // The active tab's white label on a deeper purple; the others' label on a grey of its mode.
  if (active) {
    ui_style::style_button(button, kAccent, ColorPair("#5f0dc7", "#5f0dc7"),
                           ColorPair("#ffffff", "#ffffff"), 8);
  } else {
    ui_style::style_button(button, idle_fill, ColorPair("#ecf0f1", "#3a3a3a"), kTitleText, 8);
  }
  button->setProperty("pos_active", active);
}

}  // namespace pos::settings_ui
