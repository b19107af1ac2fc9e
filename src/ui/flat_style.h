#pragma once
// Colour-pair looks of flat rounded buttons, labels and panels, shared by the pages.

#include "ui/colors.h"

class QAbstractButton;
class QFrame;
class QLabel;

namespace pos {

// Background, hover and text colours of a flat rounded button; a disabled one turns grey.
void style_flat_button(QAbstractButton* button, const ColorPair& fill, const ColorPair& hover,
                       const ColorPair& text = "white", int radius = 10);
void set_label_color(QLabel* label, const ColorPair& color);
// A rounded panel; the style applies to this frame only, not to its children.
void style_rounded_panel(QFrame* frame, const ColorPair& fill, int radius,
                         const ColorPair& border = ColorPair(), int border_width = 0);

}  // namespace pos
