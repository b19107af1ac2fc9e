#pragma once
// An entry whose grey hint is longer than the room a larger screen's font leaves it: the entry's
// font gives up a point at a time until the hint shows whole, as the till's barcode entry does,
// so two hints that begin alike are told apart by their ends.

#include <QFont>

class QLineEdit;

namespace pos::ui {

// `given`, or the largest smaller size down to three quarters of it in which the hint of `entry`
// fits the entry's text room.
QFont font_fitting_hint(const QLineEdit* entry, QFont given);

// For as long as `entry` lives: on every resize and every font it is given (the page's live
// scaling), the given font as font_fitting_hint leaves it.
void fit_font_to_hint(QLineEdit* entry);

}  // namespace pos::ui
