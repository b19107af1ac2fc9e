#pragma once
// Small look helpers shared by the pages: colour-pair styles of buttons, labels and panels.

#include <QString>

#include "ui/colors.h"

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace pos::ui_style {

// Background, hover and text colours of a flat rounded button.
void style_button(QPushButton* button, const ColorPair& fill, const ColorPair& hover,
                  const ColorPair& text = "white", int radius = 10);
void set_text_color(QLabel* label, const ColorPair& color);
// A rounded panel; the style applies to this frame only, not to its children.
void style_panel(QFrame* frame, const ColorPair& fill, int radius,
                 const ColorPair& border = ColorPair(), int border_width = 0);

}  // namespace pos::ui_style
