#pragma once
// Every paper document of the shop: roll receipts, customer statements and production shortage
// lists, the A4 delivery note and formal invoice, and the invoice as a PDF file. Each call reads
// its printer settings when it runs, draws one whole document synchronously and returns; any
// failure (no such printer, no default printer, a refused job, bad data) is thrown to the caller
// as an exception, a platform::PrintError for printer and data faults, and the job is given up.
// A target names the printer and, for the built-in PDF printer, the file the screen asked for
// (printing/send_document.h); an empty one takes the settings' printer.

#include <QString>
#include <vector>

#include "platform/logic/print_surface.h"
#include "printing/logic/invoice_document.h"
#include "printing/logic/print_primitives.h"
#include "printing/logic/shortage_item.h"

namespace pos::printing {

// The roll receipt, in the configured number of copies (one document each).
void print_receipt(const InvoiceDocument& doc, platform::PrinterSystem& printers,
                   const PrintTarget& target = {});

// One line of a customer's history as its table shows it; an empty amount prints as "-".
struct StatementRow {
  QString date;
  QString total;
  QString paid;
  QString remaining;
  // The customer's opening debt: it has no date and prints under its label instead.
  bool opening_debt = false;
  // A payment the cloud service refused for good: printed, and said not to count.
  bool not_counted = false;
};

struct CustomerStatement {
  QString customer_name;  // as shown
  QString customer_phone;
  double total_debt = 0;
  std::vector<StatementRow> rows;
};

// One line of the statement as the roll prints it and its preview shows it: the text (none for
// a separator), its weight, whether it is centred, and its height on paper.
struct StatementLine {
  enum class Style { Title, Bold, Normal, Small, Separator };
  QString text;
  Style style = Style::Normal;
  bool centered = false;
  double height_mm = 5;
};
// Read from the store name setting and the interface language when called.
std::vector<StatementLine> statement_lines(const CustomerStatement& statement);

// On the roll of a receipt printer; on a printer whose own page is a sheet, an A4 document of the
// same lines across the page.
void print_customer_statement(const CustomerStatement& statement, platform::PrinterSystem& printers,
                              const PrintTarget& target = {});
void print_customer_statement(const QString& customer_name, const QString& customer_phone,
                              double total_debt, const std::vector<StatementRow>& rows,
                              platform::PrinterSystem& printers);

// A short page on that printer at the paper width of `paper_size` (as the setting reads): the
// store name, the printer's name and two separators, so the printer and the paper can be
// checked on paper; into `output_path` when one is given.
void print_test_page(const QString& printer_name, const QString& paper_size,
                     platform::PrinterSystem& printers, const QString& output_path = {});

// The shortage list: one name line and one figures line per short material.
void print_materials_requirements(const QString& recipe_name, double produce_qty,
                                  const std::vector<ShortageItem>& items,
                                  platform::PrinterSystem& printers,
                                  const PrintTarget& target = {});

void print_delivery_receipt(const InvoiceDocument& doc, platform::PrinterSystem& printers,
                            const PrintTarget& target = {});

// An empty printer_name takes the setting, then the default printer; a non-empty output_path
// sends the document into that file.
void print_formal_invoice(const InvoiceDocument& doc, const QString& printer_name,
                          const QString& output_path, platform::PrinterSystem& printers);

// The first printer whose name contains "print to pdf" in any case; empty when none.
QString _find_pdf_printer(platform::PrinterSystem& printers);

// No PDF printer to write the file with; the screen tells it in its language
// (print_failure_text).
class NoPdfPrinter : public platform::PrintError {
 public:
  NoPdfPrinter() : PrintError("No PDF printer is installed on this computer") {}
};

// The formal invoice written into output_path through the PDF printer; throws NoPdfPrinter when
// there is none.
void export_formal_invoice_pdf(const InvoiceDocument& doc, const QString& output_path,
                               platform::PrinterSystem& printers);

}  // namespace pos::printing
