#pragma once
// The looks shared by the two views of the customers screen.

#include <QPushButton>
#include <QString>

#include "ui/colors.h"
#include "ui/widget_style.h"

class QHBoxLayout;
class QLineEdit;
class QWidget;

namespace pos::crm_style {

inline const ColorPair kCard{"white", "#242424"};
inline const ColorPair kSuccess{"#2ecc71"};
inline const ColorPair kNeutral{"#e0e0e0", "#2b2b2b"};
inline const ColorPair kNeutralText{"#2c3e50", "#ecf0f1"};

// A row that lays its widgets out from the start side of the reading direction.
QHBoxLayout* start_row(QWidget* parent, bool is_ltr);
// An entry at least `base_width` wide and wide enough for its placeholder in its own font.
void fit_placeholder(QLineEdit* entry, int base_width);
// A button at least `least_width` wide and never narrower than its text in its current font,
// which live scaling changes: a row short of room squeezes its other widgets instead.
class TextWideButton : public QPushButton {
  Q_OBJECT

 public:
  TextWideButton(const QString& text, int least_width, QWidget* parent);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 private:
  int least_width_;
};

// "A-" or "A+": 40 x 35, bold 13.
QPushButton* font_step_button(QWidget* parent, const QString& text);

}  // namespace pos::crm_style
