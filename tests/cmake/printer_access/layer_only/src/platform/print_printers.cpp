/*
 * Lists the names of the installed printers as Qt reports them.
 */
#include <QPrinterInfo>

QStringList names() { return QPrinterInfo::availablePrinterNames(); }
