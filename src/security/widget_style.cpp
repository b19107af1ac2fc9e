#include "security/widget_style.h"

#include <QPushButton>

#include "ui/flat_style.h"

namespace pos::security_ui {

void style_button(QPushButton* button, const ColorPair& fill, const ColorPair& hover,
                  const ColorPair& text, int radius) {
  style_flat_button(button, fill, hover, text, radius);
}

void set_text_color(QLabel* label, const ColorPair& color) { set_label_color(label, color); }

void style_panel(QFrame* frame, const ColorPair& fill, int radius, const ColorPair& border,
                 int border_width) {
  style_rounded_panel(frame, fill, radius, border, border_width);
}

}  // namespace pos::security_ui
