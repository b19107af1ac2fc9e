#pragma once
// Moving the keyboard highlight over the product cards.

#include <QString>

namespace pos::sales {

// The highlighted card after a move of `step` entries over `count` cards: the first card when
// none was highlighted; backward moves stop at the first card, forward ones at the last (no
// wrap). Unchanged with no cards.
int moved_selection(int index, int step, int count);

}  // namespace pos::sales
