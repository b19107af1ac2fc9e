#pragma once
// Qt's own texts (standard buttons, entry menus, file dialogs) in the interface language.

#include <QString>

namespace pos {

// Replaces the Qt translation of the process by the one of `lang` ("ar", "fr"; "en" needs
// none): "qtbase_<lang>.qm" from the program folder's "translations", else from Qt's own
// translation folder. False when no file was found (Qt's English texts stay).
bool load_qt_translations(const QString& lang);

}  // namespace pos
