/*
 * Builds form lines, each a row widget that holds a label and an entry. Every line first gets a
 * label width of its own. Once the lines of a form exist, align_label_widths raises them all to
 * the widest.
 */
#include "ui/form_rows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <algorithm>

#include "ui/fonts.h"
#include "ui/message_box.h"
#include "ui/widget_style.h"

namespace pos {

LabelledEntry make_labelled_entry(QWidget* parent, const QString& label, const QString& placeholder,
                                  bool is_ltr, const LabelledEntryLook& look) {
  LabelledEntry out;
  out.row = new QWidget(parent);
  out.row->setAttribute(Qt::WA_TranslucentBackground);
  auto* layout = new QHBoxLayout(out.row);
  layout->setContentsMargins(look.margin_h, look.margin_v, look.margin_h, look.margin_v);
  layout->setSpacing(0);

  // Without AlignAbsolute Qt swaps left and right in a widget laid out from right to left.
  const Qt::Alignment start =
      (is_ltr ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter | Qt::AlignAbsolute;
  out.label = new QLabel(label, out.row);
  // Set before the width is measured in it: with a least of 110, text 130 wide gives 136 and text
  // 90 wide keeps 110.
  out.label->setFont(cairo_font(kDefaultFontPointSize));
  // The width given is the least: a longer label (a translation) is never cut.
  out.label->setFixedWidth(
      std::max(look.label_width, out.label->fontMetrics().boundingRect(label).width() + 6));
  out.label->setAlignment(start);

  out.entry = new QLineEdit(out.row);
  out.entry->setPlaceholderText(placeholder);
  out.entry->setFont(cairo_font(kDefaultFontPointSize));
  ui_style::hold_height(out.entry, look.entry_height);
  apply_text_direction(out.entry);
  out.entry->setAlignment(start);

  if (is_ltr) {
    layout->addWidget(out.label);
    layout->addSpacing(10);
    layout->addWidget(out.entry, 1);
  } else {
    layout->addWidget(out.entry, 1);
    layout->addWidget(out.label);
    layout->addSpacing(10);
  }
  return out;
}

// A fixed width takes hold at once, so width() can be read before the form is shown: 110, 136 and
// 120 all become 136.
void align_label_widths(const std::vector<LabelledEntry>& lines) {
  int widest = 0;
  for (const LabelledEntry& line : lines) widest = std::max(widest, line.label->width());
  for (const LabelledEntry& line : lines) line.label->setFixedWidth(widest);
}

void add_centred(QBoxLayout* column, QWidget* widget) {
  // Has no parent until addLayout hands it to the column, which then owns it.
  auto* row = new QHBoxLayout();
  row->setContentsMargins(0, 0, 0, 0);
  row->addStretch(1);
  row->addWidget(widget);
  row->addStretch(1);
  column->addLayout(row);
}

}  // namespace pos
