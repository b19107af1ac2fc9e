/*
 * Asks the platform layer for the printer names; the test passes if nothing throws.
 */
#include "platform/print_printers.h"

TEST(SystemPrinters, Listed) { platform::system_printers().printer_names(); }
