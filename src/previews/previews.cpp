#include "previews/previews.h"

#include "previews/delivery_preview.h"
#include "previews/formal_invoice_preview.h"
#include "previews/receipt_preview.h"

namespace pos::previews {
namespace {

// The preview belongs to its dialog overlay from here on; one that found no window to open in
// is dropped.
template <typename Window>
void open_preview(QWidget* parent, const QVariantMap& invoice_data) {
  auto* window = new Window(parent, invoice_data);
  if (window->is_closing()) window->deleteLater();
}

}  // namespace

void show_receipt_preview(QWidget* parent, const QVariantMap& invoice_data) {
  open_preview<ReceiptPreviewWindow>(parent, invoice_data);
}

void show_delivery_receipt_preview(QWidget* parent, const QVariantMap& invoice_data) {
  open_preview<DeliveryReceiptPreviewWindow>(parent, invoice_data);
}

void show_formal_invoice_preview(QWidget* parent, const QVariantMap& invoice_data) {
  open_preview<FormalInvoicePreviewWindow>(parent, invoice_data);
}

}  // namespace pos::previews
