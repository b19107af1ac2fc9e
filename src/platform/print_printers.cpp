#include "platform/print_printers.h"

#include <QPrinterInfo>

#include "platform/logic/print_pdf.h"
#include "platform/printer_surface.h"

namespace pos::platform {

SystemPrinters::SystemPrinters(PrinterQueries queries) : queries_(std::move(queries)) {
  if (!queries_.names) queries_.names = [] { return QPrinterInfo::availablePrinterNames(); };
  if (!queries_.default_name)
    queries_.default_name = [] { return QPrinterInfo::defaultPrinterName(); };
}

QStringList SystemPrinters::printer_names() {
  QStringList names = queries_.names();
  names << QString::fromLatin1(kBuiltInPdfPrinter);
  return names;
}

QString SystemPrinters::default_printer() {
  const QString name = queries_.default_name();
  if (name.isEmpty()) throw NoDefaultPrinter();
  return name;
}

std::unique_ptr<PrintSurface> SystemPrinters::open_printer(const QString& name) {
  if (name == QLatin1String(kBuiltInPdfPrinter)) return std::make_unique<PdfSurface>();
  if (name.isEmpty() || !queries_.names().contains(name))
    throw PrinterNotFound(name);
  return std::make_unique<PrinterSurface>(name);
}

PrinterSystem& system_printers() {
  static SystemPrinters printers;
  return printers;
}

}  // namespace pos::platform
