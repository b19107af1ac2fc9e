/*
 * Turns a caught exception into the text to show, chosen by its dynamic type, with what() as the
 * detail of a failure that has no text of its own. The export variant shares only the missing PDF
 * printer text and otherwise returns what() without a translated lead.
 */
#include "printing/logic/print_failure.h"

#include "core/translator.h"
#include "platform/logic/print_surface.h"
#include "printing/logic/print_primitives.h"
#include "printing/logic/receipt_printer.h"

namespace pos::printing {

QString print_failure_text(const std::exception& e) {
  // The invoice printer is the "printer_name" setting, chosen on the settings page.
  const QString settings = _(QStringLiteral("settings"));
  const QString choose = _(QStringLiteral("select_printer"));
  if (const auto* missing = dynamic_cast<const platform::PrinterNotFound*>(&e)) {
    // The printer's name is isolated so that it keeps its own order inside a right-to-left
    // sentence.
    return _(QStringLiteral("print_printer_not_found"),
             {isolated(missing->printer()), settings, choose});
  }
  if (dynamic_cast<const NoPdfPrinter*>(&e)) return _(QStringLiteral("print_no_pdf_printer"));
  if (dynamic_cast<const platform::NoDefaultPrinter*>(&e)) {
    return _(QStringLiteral("print_no_printer"), {settings, choose});
  }
  return _(QStringLiteral("print_failed"), {QString::fromUtf8(e.what())});
}

QString export_failure_text(const std::exception& e) {
  if (dynamic_cast<const NoPdfPrinter*>(&e)) return print_failure_text(e);
  return QString::fromUtf8(e.what());
}

}  // namespace pos::printing
