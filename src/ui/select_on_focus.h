#pragma once
// A field that opens holding a value the user mostly replaces (a paid amount that follows the
// total, a price, a quantity, a customer's name): its whole text is selected whenever it takes
// the focus, by a click or by a key, so typing replaces the value instead of running into it.

class QLineEdit;

namespace pos::ui {

// For as long as `entry` lives. A click selects once the press has placed the cursor, unless the
// press was dragged over part of the text, which stays selected; the focus coming back with the
// window or from a menu leaves the cursor where the user left it.
void select_all_on_focus(QLineEdit* entry);

}  // namespace pos::ui
