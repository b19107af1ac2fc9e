/*
 * Installs printer callbacks that return an empty list and an empty string, and resets them on
 * destruction.
 */
#include "support/no_printers.h"

namespace pos::test {

NoMachinePrinters::NoMachinePrinters()
    : none_({[] { return QStringList{}; }, [] { return QString(); }}) {
  platform::set_system_printers_for_tests(&none_);
}

NoMachinePrinters::~NoMachinePrinters() { platform::set_system_printers_for_tests(nullptr); }

}  // namespace pos::test
