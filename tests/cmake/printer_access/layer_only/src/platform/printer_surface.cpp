/*
 * Opens a QPrinter for the printer of this name; the caller owns the object returned.
 */
#include <QPrinter>
#include <QPrinterInfo>

QPrinter* open(const QString& name) { return new QPrinter(QPrinterInfo::printerInfo(name)); }
