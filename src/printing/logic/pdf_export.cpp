/*
 * Prints the formal invoice to a file through the first printer whose name contains "print to pdf"
 * in any letter case. With no such printer it throws NoPdfPrinter before print_formal_invoice is
 * called.
 */
#include "printing/logic/print_primitives.h"
#include "printing/logic/receipt_printer.h"

namespace pos::printing {

QString _find_pdf_printer(PrinterSystem& printers) {
  QStringList names;
  try {
    names = printers.printer_names();
  } catch (...) {
    return {};  // an unreadable list counts as no PDF printer
  }
  for (const QString& name : names)
    if (name.toLower().contains(QLatin1String("print to pdf"))) return name;
  return {};
}

void export_formal_invoice_pdf(const InvoiceDocument& doc, const QString& output_path,
                               PrinterSystem& printers) {
  const QString pdf_printer = _find_pdf_printer(printers);
  if (pdf_printer.isEmpty()) throw NoPdfPrinter();
  print_formal_invoice(doc, pdf_printer, output_path, printers);
}

}  // namespace pos::printing
