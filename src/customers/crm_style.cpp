/*
 * Small builders and one button class that give the customers screen its common sizes and reading
 * direction. Widths are worked out from the text in its current font, with a given least width as
 * the floor.
 */
#include "customers/crm_style.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/widget_style.h"

namespace pos::crm_style {

// Giving `parent` to the layout installs it there, so `parent` must not have a layout yet.
QHBoxLayout* start_row(QWidget* parent, bool is_ltr) {
  auto* row = new QHBoxLayout(parent);
  row->setDirection(is_ltr ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft);
  return row;
}

TextWideButton::TextWideButton(const QString& text, int least_width, QWidget* parent)
    : QPushButton(ui::caption(text), parent), least_width_(least_width) {
  setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
}

// Worked out anew at each request, so a font change is followed: with a least width of 120, a
// button needing 90 gets 120 and one needing 150 gets 150.
QSize TextWideButton::sizeHint() const {
  QSize size = QPushButton::sizeHint();
  size.setWidth(std::max(size.width(), least_width_));
  return size;
}

// Measured once, so set the font and the placeholder first and call again after changing either. A
// base of 200 and a text of 190 give 214.
void fit_placeholder(QLineEdit* entry, int base_width) {
  const int text = QFontMetrics(entry->font()).horizontalAdvance(entry->placeholderText());
  entry->setMinimumWidth(std::max(base_width, text + 24));
}

QPushButton* font_step_button(QWidget* parent, const QString& text) {
  auto* b = new QPushButton(ui::caption(text), parent);
  b->setFont(cairo_font(13, true));
  b->setFixedWidth(40);
  ui_style::style_button(b, ui_style::kSoftButton, ui_style::kSoftButtonHover,
                         ui_style::kSoftButtonText);
  ui_style::hold_height(b, 35);
  return b;
}

}  // namespace pos::crm_style
