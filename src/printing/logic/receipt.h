#pragma once

#include <QString>
#include <QVariantMap>

#include "platform/logic/print_surface.h"

namespace pos::printing {

// One complete receipt as one print document.
void _print_one_copy(const QVariantMap& invoice_data, const QString& printer_name,
                     const QString& paper_size, bool print_logo_enabled,
                     platform::PrinterSystem& printers);

}  // namespace pos::printing
