#pragma once

#include <QString>

#include "platform/logic/print_surface.h"
#include "printing/logic/invoice_document.h"

namespace pos::printing {

// One complete receipt as one print document.
void _print_one_copy(const InvoiceDocument& doc, const QString& printer_name,
                     const QString& paper_size, bool print_logo_enabled,
                     platform::PrinterSystem& printers, const QString& output_path = {});

}  // namespace pos::printing
