/*
 * Gives the names of the printers Qt finds on the system.
 */
#include "settings/print_settings_page.h"

QStringList printer_choices() { return QPrinterInfo::availablePrinterNames(); }
