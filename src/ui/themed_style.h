#pragma once
// Style sheets whose colours are (light, dark) pairs, so a change of the appearance mode can
// give every open window the colours of the new mode without building it again.

#include <QEvent>
#include <QString>
#include <vector>

#include "ui/colors.h"

class QStyle;
class QWidget;

namespace pos {

// Sets `css` with "%1", "%2", ... replaced by the colours of the current mode, and keeps the
// pattern on the widget for reapply_themed_styles.
void set_themed_style(QWidget* widget, const QString& css, const std::vector<ColorPair>& colors);
// After the appearance mode changed: every widget styled by set_themed_style takes the
// colours of the new mode, and every window repaints (painted colours are resolved anew).
void reapply_themed_styles();

// Sent to every widget by reapply_themed_styles once the styles are in the new mode's colours: a
// widget whose look for the mode is not a style sheet (a picture for the mode) renews it then.
QEvent::Type mode_change_event_type();

// The program's widget style: Fusion, with the ring of an unchecked radio button or check box
// drawn in a colour that stands out from the dark page too (Fusion darkens the page's colour
// for it, which vanishes on a near-black page).
QStyle* make_program_style();

// The colour scheme in code: the appearance mode ("dark", any other text light), the matching
// application palette, and the themed styles of open windows in the new mode's colours.
void apply_mode_palette(const QString& mode);

}  // namespace pos
