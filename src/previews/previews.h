#pragma once
// Where the rest of the program opens the document previews. Each call opens its preview as an
// in-window dialog over the window that holds `parent` and returns at once; the preview lives
// until it is printed, cancelled or closed, and prints through the machine's printers.

#include "printing/logic/invoice_document.h"
#include "printing/logic/receipt_printer.h"

class QWidget;

namespace pos::previews {

// The roll receipt (the sales page after a sale, a web order, the sale details).
void show_receipt_preview(QWidget* parent, const printing::InvoiceDocument& doc);
// The A4 delivery note.
void show_delivery_receipt_preview(QWidget* parent, const printing::InvoiceDocument& doc);
// The A4 formal invoice with its tax breakdown; also exports and shows it as PDF.
void show_formal_invoice_preview(QWidget* parent, const printing::InvoiceDocument& doc);
// The customer statement on the roll printer.
void show_statement_preview(QWidget* parent, const printing::CustomerStatement& statement);

}  // namespace pos::previews
