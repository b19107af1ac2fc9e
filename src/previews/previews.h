#pragma once
// Where the rest of the program opens the document previews. Each call opens its preview as an
// in-window dialog over the window that holds `parent` and returns at once; the preview lives
// until it is printed, cancelled or closed. `invoice_data` is the sale mapping the printing
// functions take (printing/receipt_printer.h). A mapping whose items are not rows of enough
// fields throws platform::PrintError, and no preview stays open.

#include <QVariantMap>

class QWidget;

namespace pos::previews {

// The roll receipt (the sales page after a sale, a web order, the sale details).
void show_receipt_preview(QWidget* parent, const QVariantMap& invoice_data);
// The A4 delivery note.
void show_delivery_receipt_preview(QWidget* parent, const QVariantMap& invoice_data);
// The A4 formal invoice with its tax breakdown; also exports and shows it as PDF.
void show_formal_invoice_preview(QWidget* parent, const QVariantMap& invoice_data);

}  // namespace pos::previews
