#include "products_editor/product_form_rows.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>
#include <algorithm>

#include "ui/fonts.h"
#include "ui/message_box.h"
#include "ui/widget_style.h"

namespace pos {

namespace {

constexpr int kLeastLabelWidth = 150;
// Marks the labels of a tab's label column.
constexpr char kColumnProperty[] = "pos_label_column";

}  // namespace

QHBoxLayout* FormRows::new_row(QWidget* parent_widget, QWidget** frame_out) const {
  auto* frame = new QWidget(parent_widget);
  auto* row = new QHBoxLayout(frame);
  row->setContentsMargins(0, 5, 0, 5);
  row->setSpacing(0);
  if (auto* layout = qobject_cast<QBoxLayout*>(parent_widget->layout())) layout->addWidget(frame);
  if (frame_out) *frame_out = frame;
  return row;
}

void FormRows::pack_from_start(QHBoxLayout* row, const QList<QWidget*>& widgets) const {
  bool expands = false;
  for (QWidget* w : widgets)
    expands = expands || (w->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag);
  if (from_right_) {
    if (!expands) row->addStretch(1);
    for (auto it = widgets.crbegin(); it != widgets.crend(); ++it) row->addWidget(*it);
  } else {
    for (QWidget* w : widgets) row->addWidget(w);
    if (!expands) row->addStretch(1);
  }
}

QLabel* FormRows::row_label(QWidget* parent, const QString& text) const {
  auto* label = new QLabel(text, parent);
  // 150 px is the least: a longer text (a translation, a carton unit's name) widens the column.
  label->setMinimumWidth(kLeastLabelWidth);
  label->setProperty(kColumnProperty, true);
  label->setFont(cairo_font(14, true));
  label->setAlignment((label_east_ ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  label->setContentsMargins(10, 0, 5, 0);
  return label;
}

void FormRows::align_label_column(QWidget* container) {
  const QList<QLabel*> labels = container->findChildren<QLabel*>();
  int widest = kLeastLabelWidth;
  for (const QLabel* label : labels)
    if (label->property(kColumnProperty).toBool())
      widest = std::max(widest, label->sizeHint().width());
  for (QLabel* label : labels)
    if (label->property(kColumnProperty).toBool()) label->setMinimumWidth(widest);
}

void FormRows::fit_placeholder(QLineEdit* entry, int least_width) {
  // The frame and the text margins take a few pixels on each side.
  const int hint = entry->fontMetrics().horizontalAdvance(entry->placeholderText()) + 16;
  entry->setFixedWidth(std::max(least_width, hint));
}

QLineEdit* FormRows::create_input(QWidget* parent_widget, const QString& label,
                                  const QString& default_text, int width) const {
  QWidget* frame = nullptr;
  QHBoxLayout* row = new_row(parent_widget, &frame);
  QLabel* lbl = row_label(frame, label);
  auto* entry = new QLineEdit(default_text, frame);
  // `width` is what the entry asks for; it gives up to half of it to a wide label column.
  entry->setMinimumWidth(width / 2);
  entry->setFont(cairo_font(14));
  entry->setAlignment(Qt::AlignCenter);
  entry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  entry->setTextMargins(0, 0, 0, 0);
  ui_style::hold_height(entry, 38);
  apply_text_direction(entry);
  auto* entry_box = new QWidget(frame);
  auto* box_layout = new QHBoxLayout(entry_box);
  box_layout->setContentsMargins(5, 0, 10, 0);
  box_layout->addWidget(entry);
  entry_box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  pack_from_start(row, {lbl, entry_box});
  // The row is reachable from the entry, so whole rows can be hidden.
  entry->setProperty("row", QVariant::fromValue<QObject*>(frame));
  return entry;
}

void FormRows::show_name(QLineEdit* entry) {
  entry->setProperty("pos_elides", true);
  entry->setCursorPosition(0);
}

QLineEdit* FormRows::path_entry(QWidget* parent, const QString& text) {
  auto* entry = new QLineEdit(text, parent);
  entry->setFont(cairo_font(13));
  ui_style::hold_height(entry, 38);
  entry->setAlignment(Qt::AlignCenter);
  entry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return entry;
}

}  // namespace pos
