#pragma once
// The roll receipt on screen: title with the sale number, store lines, date and customer, a
// four-column item table and the four totals.

#include "platform/print_printers.h"
#include "previews/preview_window.h"

namespace pos::previews {

class ReceiptPreviewWindow : public BasePreviewWindow {
  Q_OBJECT

 public:
  // Print sends the document to print_receipt on `printers`.
  ReceiptPreviewWindow(QWidget* parent, const printing::InvoiceDocument& doc,
                       platform::PrinterSystem& printers = platform::system_printers());

 protected:
  void build_content(QWidget* parent) override;
};

}  // namespace pos::previews
