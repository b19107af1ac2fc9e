#pragma once
// The screens' one way to send a document to a printer. The printing logic cannot ask anything,
// so the file of the built-in PDF printer is asked here, before the document is drawn, and handed
// down in the document's PrintTarget.

#include <QString>
#include <functional>

#include "platform/logic/print_surface.h"
#include "printing/logic/print_primitives.h"

class QWidget;

namespace pos::printing {

enum class Sent { Printed, Cancelled };

// Runs `print` once with the target of `printer` (empty: the settings' printer, else the system's
// default). For the built-in PDF printer it first asks where to save through the save chooser,
// suggesting `file_name`; a cancel prints nothing and says so in a box owned by `owner`.
// Failures, a missing default printer among them, are thrown as `print` throws them.
Sent send_document(QWidget* owner, platform::PrinterSystem& printers, const QString& printer,
                   const QString& file_name, const std::function<void(const PrintTarget&)>& print);

// The suggested file name of a document: its title and number ("Facture_12.pdf"), with no
// character a file name cannot hold.
QString document_file_name(const QString& title, const QString& number = {});

// A chosen file name without an extension gets ".pdf", as the dialog's default extension.
QString with_default_pdf_extension(const QString& path);

}  // namespace pos::printing
