// Logic builds no widgets; a menu word here is only a text.
#include "core/translator.h"

namespace pos::settings {

QString menu_word() { return QString(_("piece")); }

}  // namespace pos::settings
