#pragma once
// Buttons, tabs, menu items, check boxes, radio buttons and group boxes read "&" as a shortcut
// marker: "Prices & Quantity" would show as "Prices _Quantity". The program's texts (and the
// names users type) mean "&" as written, so every text put on one of those widgets passes here,
// once, where it meets the widget. Labels, entries and message texts take their texts as they are.

#include <QString>

namespace pos::ui {

// `text` with each "&" doubled, so the widget shows it and takes no shortcut from it.
QString caption(const QString& text);

}  // namespace pos::ui
