#pragma once
// Text direction follows the interface language; the application's layout direction stays left
// to right and pages place their widgets on physical sides.

#include <Qt>

class QWidget;

namespace pos {

// The interface's text direction: right to left unless the language reads left to right.
Qt::LayoutDirection text_direction();

// Gives a text-carrying widget (entry, text box, label, button, drop-down, message box) the
// interface's text direction, so typed text, the cursor and drop-down items read the language's
// way. Its horizontal alignment becomes physical: Qt would otherwise flip a left or right
// alignment by the direction of whatever text it holds, so an Arabic word in an entry set to the
// right would be drawn on the left. "Right" stays right, "left" (Qt's default) becomes the side
// the language starts on; a page that wants the physical left in Arabic says Qt::AlignAbsolute.
// Idempotent.
void apply_text_direction(QWidget* widget);

// Applies the above to every text-carrying widget of the process when it is shown, unless its
// page set a direction on it or on a widget around it. Installed once, before any window.
void install_text_direction_hook();

}  // namespace pos
