#pragma once
// The machine's printer list, with the built-in PDF printer after the installed ones.

#include <QStringList>
#include <functional>

#include "platform/logic/print_surface.h"

namespace pos::platform {

// The name under which the built-in PDF writer is listed among the printers.
inline constexpr const char* kBuiltInPdfPrinter = "Print to PDF";

// Where the list of installed printers and the default one come from (QPrinterInfo by default).
struct PrinterQueries {
  std::function<QStringList()> names;
  std::function<QString()> default_name;
};

// The machine's printers from QPrinterInfo, then the built-in PDF printer.
class SystemPrinters : public PrinterSystem {
 public:
  explicit SystemPrinters(PrinterQueries queries = {});

  QStringList printer_names() override;
  QString default_printer() override;
  std::unique_ptr<PrintSurface> open_printer(const QString& name) override;

 private:
  PrinterQueries queries_;
};

// The real printers (QPrinterInfo) plus the built-in PDF printer.
PrinterSystem& system_printers();

}  // namespace pos::platform
