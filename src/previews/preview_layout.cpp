#include "previews/preview_layout.h"

#include <QBoxLayout>
#include <QLabel>
#include <QWidget>
#include <algorithm>

#include "core/translator.h"

namespace pos::previews {
namespace {

QBoxLayout* wrap(QWidget* widget, const Margins& m, Qt::Alignment align) {
  auto* box = new QVBoxLayout();
  box->setContentsMargins(m.left, m.top, m.right, m.bottom);
  box->setSpacing(0);
  box->addWidget(widget, 0, align);
  return box;
}

// A minimum width given as the widget's minimum size would let a crowded row squeeze the text;
// as part of the size hint it only widens short texts.
class CellLabel : public QLabel {
 public:
  explicit CellLabel(int min_width) : min_width_(min_width) {}
  QSize sizeHint() const override { return widen(QLabel::sizeHint()); }
  QSize minimumSizeHint() const override { return widen(QLabel::minimumSizeHint()); }

 private:
  QSize widen(QSize s) const { return {std::max(s.width(), min_width_), s.height()}; }
  int min_width_;
};

QString label_style(const QString& color) {
  QString style = QStringLiteral("background: transparent;");
  if (!color.isEmpty()) style += QStringLiteral(" color: %1;").arg(color);
  return style;
}

}  // namespace

Direction current_direction() {
  Direction d;
  d.ltr = is_ltr();
  d.start = d.ltr ? Side::Left : Side::Right;
  d.end = d.ltr ? Side::Right : Side::Left;
  d.anchor_start = d.ltr ? Fill::West : Fill::East;
  // Absolute: wrapped Arabic text would otherwise read "right" as its own start, the left.
  d.text_start = (d.ltr ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute;
  return d;
}

Margins margins(int x, int top, int bottom) { return {x, x, top, bottom}; }

QFont cairo(int size, bool bold, bool italic) {
  QFont font(QStringLiteral("Cairo"));
  // Document sizes are pixels, so the preview keeps the proportions of the page it shows.
  font.setPixelSize(size);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

void style_label(QLabel* label, const QFont& font, const QString& color) {
  label->setFont(font);
  label->setStyleSheet(label_style(color));
}

QLabel* make_label(const QString& text, const QFont& font, const QString& color) {
  auto* label = new QLabel(text);
  // Shown as written: a "<" in a product name is never markup.
  label->setTextFormat(Qt::PlainText);
  style_label(label, font, color);
  return label;
}

QLabel* make_wrapped_label(const QString& text, const QFont& font, Qt::Alignment text_start,
                           const QString& color) {
  QLabel* label = make_label(text, font, color);
  label->setWordWrap(true);
  label->setAlignment(text_start | Qt::AlignTop);
  return label;
}

QLabel* make_cell(const QString& text, const QFont& font, int min_width, const QString& color) {
  auto* label = new CellLabel(min_width);
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  style_label(label, font, color);
  return label;
}

QLabel* make_name_cell(const QString& text, const QFont& font, int min_width,
                       Qt::Alignment text_start) {
  QLabel* label = make_cell(text, font, min_width);
  label->setWordWrap(true);
  label->setAlignment(text_start | Qt::AlignVCenter);
  // Takes what the figures leave, and grows downwards with its lines.
  label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  return label;
}

void align_columns(const std::vector<std::vector<QLabel*>>& columns) {
  for (const std::vector<QLabel*>& column : columns) {
    int width = 0;
    for (const QLabel* cell : column) width = std::max(width, cell->sizeHint().width());
    for (QLabel* cell : column) cell->setFixedWidth(width);
  }
}

QWidget* make_frame(QWidget* parent) { return new QWidget(parent); }

QWidget* make_box(const QString& name, const QString& background, int radius, int border_width,
                  const QString& border_color) {
  auto* box = new QWidget();
  // The style is keyed on the name so that it stays off the widgets inside the box.
  box->setObjectName(name);
  // Painted from the style sheet, which plain widgets do only with this attribute.
  box->setAttribute(Qt::WA_StyledBackground);
  QString style = QStringLiteral("#%1 { background: %2; border-radius: %3px;")
                      .arg(name, background)
                      .arg(radius);
  if (border_width > 0)
    style += QStringLiteral(" border: %1px solid %2;").arg(border_width).arg(border_color);
  box->setStyleSheet(style + QStringLiteral(" }"));
  return box;
}

QVBoxLayout* column_of(QWidget* container) {
  if (auto* existing = qobject_cast<QVBoxLayout*>(container->layout())) return existing;
  auto* column = new QVBoxLayout(container);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  return column;
}

void stack(QWidget* container, QWidget* widget, Fill fill, const Margins& m) {
  Qt::Alignment align;
  switch (fill) {
    case Fill::Center:
      align = Qt::AlignHCenter;
      break;
    case Fill::West:
      align = Qt::AlignLeft;
      break;
    case Fill::East:
      align = Qt::AlignRight;
      break;
    case Fill::Stretch:
      break;
  }
  column_of(container)->addLayout(wrap(widget, m, align));
}

void SideRow::place(QWidget* widget, Side side, const Margins& m, bool expand,
                    Qt::Alignment vertical) {
  (side == Side::Left ? left_ : right_).push_back({widget, m, expand, vertical});
}

SideRow::~SideRow() {
  auto* row = new QHBoxLayout(container_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  const bool any_expands =
      std::any_of(left_.begin(), left_.end(), [](const Item& i) { return i.expand; }) ||
      std::any_of(right_.begin(), right_.end(), [](const Item& i) { return i.expand; });
  const auto add = [row](const Item& item) {
    if (!item.expand) item.widget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    row->addLayout(wrap(item.widget, item.m, item.vertical), item.expand ? 1 : 0);
  };
  for (const Item& item : left_) add(item);
  // Fixed elements keep their edges; the free middle stays empty.
  if (!any_expands) row->addStretch(1);
  // Right-side elements were placed from the right edge inward.
  for (auto it = right_.rbegin(); it != right_.rend(); ++it) add(*it);
}

}  // namespace pos::previews
