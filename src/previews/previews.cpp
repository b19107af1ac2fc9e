#include "previews/previews.h"

#include "previews/delivery_preview.h"
#include "previews/formal_invoice_preview.h"
#include "previews/receipt_preview.h"
#include "previews/statement_preview.h"

namespace pos::previews {
namespace {

// The preview belongs to its dialog overlay from here on; one that found no window to open in
// is dropped.
template <typename Window, typename Document>
void open_preview(QWidget* parent, const Document& doc) {
  auto* window = new Window(parent, doc);
  if (window->is_closing()) window->deleteLater();
}

}  // namespace

void show_receipt_preview(QWidget* parent, const printing::InvoiceDocument& doc) {
  open_preview<ReceiptPreviewWindow>(parent, doc);
}

void show_delivery_receipt_preview(QWidget* parent, const printing::InvoiceDocument& doc) {
  open_preview<DeliveryReceiptPreviewWindow>(parent, doc);
}

void show_formal_invoice_preview(QWidget* parent, const printing::InvoiceDocument& doc) {
  open_preview<FormalInvoicePreviewWindow>(parent, doc);
}

void show_statement_preview(QWidget* parent, const printing::CustomerStatement& statement) {
  open_preview<StatementPreviewWindow>(parent, statement);
}

}  // namespace pos::previews
