#pragma once
// The two A4 header blocks: the store header of the delivery note and the two-column header of
// the formal invoice. Each returns the y where the document's own content starts.

#include <QString>

#include "printing/logic/invoice_document.h"
#include "printing/logic/print_primitives.h"

namespace pos::printing {

// Logo (optional, top-left), store name, the filled identity lines, then the centred title.
int _draw_store_header(PrintSurface& dc, const StoreIdentity& store, int left, int right, int dpi_x,
                       bool print_logo_enabled, const QString& title);

// Logo at the reading-start side, store name in the accent colour, the identity grid, a rule.
int _draw_formal_header(PrintSurface& dc, const StoreIdentity& store,
                        const FormalInvoiceTexts& texts, int left, int right, int dpi_x,
                        bool is_rtl);

}  // namespace pos::printing
