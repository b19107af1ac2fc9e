#include "platform/print_printers.h"

#include <QPageSize>
#include <QPrinterInfo>
#include <atomic>

#include "platform/logic/print_pdf.h"
#include "platform/printer_surface.h"

namespace pos::platform {

namespace {

// No roll is as wide as this; an A5 sheet is.
constexpr double kLeastSheetWidthMm = 140;

}  // namespace

SystemPrinters::SystemPrinters(PrinterQueries queries) : queries_(std::move(queries)) {}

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

std::unique_ptr<PrintSurface> SystemPrinters::open_printer(const QString& name, Paper paper) {
  // The PDF writer has no paper of its own: a roll document gets the roll's width and its own
  // length, an A4 document A4.
  if (name == QLatin1String(kBuiltInPdfPrinter)) return std::make_unique<PdfSurface>(300, paper);
  if (name.isEmpty() || !queries_.names().contains(name)) throw PrinterNotFound(name);
  return std::make_unique<PrinterSurface>(name, paper);
}

bool SystemPrinters::prints_on_sheets(const QString& name) {
  if (name.isEmpty() || name == QLatin1String(kBuiltInPdfPrinter) ||
      !queries_.names().contains(name))
    return false;
  const QPageSize page = QPrinterInfo::printerInfo(name).defaultPageSize();
  return page.isValid() && page.size(QPageSize::Millimeter).width() >= kLeastSheetWidthMm;
}

namespace {

std::atomic<PrinterSystem*> g_test_printers{nullptr};

}  // namespace

PrinterSystem& system_printers() {
  if (PrinterSystem* printers = g_test_printers.load()) return *printers;
  static SystemPrinters machine({[] { return QPrinterInfo::availablePrinterNames(); },
                                 [] { return QPrinterInfo::defaultPrinterName(); }});
  return machine;
}

void set_system_printers_for_tests(PrinterSystem* printers) { g_test_printers.store(printers); }

}  // namespace pos::platform
