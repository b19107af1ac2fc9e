#pragma once
// The A4 delivery note on screen: store name, title, date, the acknowledgement naming the
// customer, products with their quantities only, and the recipient's signature line.

#include "platform/print_printers.h"
#include "previews/preview_window.h"

namespace pos::previews {

class DeliveryReceiptPreviewWindow : public BasePreviewWindow {
  Q_OBJECT

 public:
  // Print sends the document to print_delivery_receipt on `printers`.
  DeliveryReceiptPreviewWindow(QWidget* parent, const printing::InvoiceDocument& doc,
                               platform::PrinterSystem& printers = platform::system_printers());

 protected:
  void build_content(QWidget* parent) override;
};

}  // namespace pos::previews
