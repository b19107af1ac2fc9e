/*
 * Turns an exception thrown by a floor action into a console line, an error box and a false
 * result, so callers simply branch on a bool.
 */
#include "restaurant/floor_guard.h"

#include <QString>
#include <exception>
#include <iostream>

#include "core/translator.h"
#include "ui/message_box.h"

namespace pos::restaurant {

// Catches std::exception and its subclasses; anything else passes on to the caller.
bool run_guarded(QWidget* owner, const char* what, const std::function<void()>& action) {
  try {
    action();
    return true;
  } catch (const std::exception& e) {
    std::cerr << "[restaurant_tables_module] " << what << e.what() << std::endl;
    show_error(owner, _("error"), _("restaurant_tables_db_error", {QString::fromUtf8(e.what())}));
    return false;
  }
}

void report_gone(QWidget* owner, const char* key) {
  show_error(owner, _("error"), _(QString::fromLatin1(key)));
}

}  // namespace pos::restaurant
