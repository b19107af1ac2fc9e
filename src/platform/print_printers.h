#pragma once
// The machine's printer list, with the built-in PDF printer after the installed ones.

#include <QStringList>
#include <functional>

#include "platform/logic/print_surface.h"

namespace pos::platform {

// Where the list of installed printers and the default one come from.
struct PrinterQueries {
  std::function<QStringList()> names;
  std::function<QString()> default_name;
};

// The printers the queries list, then the built-in PDF printer.
class SystemPrinters : public PrinterSystem {
 public:
  explicit SystemPrinters(PrinterQueries queries);

  QStringList printer_names() override;
  QString default_printer() override;
  std::unique_ptr<PrintSurface> open_printer(const QString& name, Paper paper) override;
  // By the width of the printer's default page.
  bool prints_on_sheets(const QString& name) override;

 private:
  PrinterQueries queries_;
};

// The printers the program prints on: the machine's own plus the built-in PDF printer, unless a
// test put its own in. The one way to the machine's printers.
PrinterSystem& system_printers();
// Test seam: `printers` must outlive its use; nullptr puts the machine's printers back. The
// widget tests' main puts in a machine without printers, so no test prints on a real one.
void set_system_printers_for_tests(PrinterSystem* printers);

}  // namespace pos::platform
