#pragma once
// Small look helpers shared by the pages: colour-pair styles of buttons, labels and panels.

#include <QString>
#include <QVariantMap>

#include "ui/colors.h"

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace pos::ui_style {

// A quiet tool button (filter, columns, A- and A+) and its text: a light grey on a light page, a
// dark grey on a dark one.
inline const ColorPair kSoftButton{"#f1f1f1", "#2b2b2b"};
inline const ColorPair kSoftButtonHover{"#e0e0e0", "#3b3b3b"};
inline const ColorPair kSoftButtonText{"black", "#ecf0f1"};
// The thin border of a card on the page.
inline const ColorPair kCardBorder{"#e0e0e0", "#333333"};

// Background, hover and text colours of a flat rounded button.
void style_button(QPushButton* button, const ColorPair& fill, const ColorPair& hover,
                  const ColorPair& text = "white", int radius = 10);
// `width`, or more when the button's text (in its font, padding and border) needs more: a fixed
// or least width given in pixels must still hold a longer translation.
int width_for_text(const QPushButton* button, int width);
// Holds a control (an entry, a drop-down, a button) at `height` pixels, or at what its font,
// padding and frame ask for where that is more: a fixed height under it cuts an entry's or a
// drop-down's lower edge and a button's text. Its layout neither squeezes it under that nor
// stretches it past what it asks for, whatever font or style the control takes later.
void hold_height(QWidget* control, int height);
void set_text_color(QLabel* label, const ColorPair& color);
// A rounded panel; the style applies to this frame only, not to its children.
void style_panel(QFrame* frame, const ColorPair& fill, int radius,
                 const ColorPair& border = ColorPair(), int border_width = 0);
// The options of a table row tag for a payment or a wage paid in full: light green on a light
// page, dark green on a dark one.
QVariantMap paid_row_tag();

}  // namespace pos::ui_style
