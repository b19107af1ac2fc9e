/*
 * Settles the printer, and the output file where one is needed, before the print callback runs, so
 * a cancelled save dialog leaves no document started. The two helpers build the suggested file
 * name and complete the chosen path.
 */
#include "printing/send_document.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "core/translator.h"
#include "ui/message_box.h"
#include "ui/save_dialog.h"

namespace pos::printing {

Sent send_document(QWidget* owner, platform::PrinterSystem& printers, const QString& printer,
                   const QString& file_name, const std::function<void(const PrintTarget&)>& print) {
  // Resolved once: the file is asked for the printer the document then goes to.
  PrintTarget target{target_printer(printers, {printer, {}}), {}};
  if (prints_to_file(target.printer)) {
    const QString path = ask_save_path(owner, _(QStringLiteral("print_pdf_save_title")), file_name,
                                       file_filter(FileKind::Pdf));
    if (path.isEmpty()) {
      show_info(owner, _(QStringLiteral("info")), _(QStringLiteral("print_pdf_cancelled")));
      return Sent::Cancelled;
    }
    target.output_path = with_default_pdf_extension(path);
  }
  print(target);
  return Sent::Printed;
}

QString document_file_name(const QString& title, const QString& number) {
  // A whole run of unfit characters and blanks becomes one underscore: "Bon / A" with number "12"
  // gives "Bon_A_12.pdf".
  static const QRegularExpression unfit(QStringLiteral("[\\\\/:*?\"<>|\\s]+"));
  QString name = title.trimmed();
  if (!number.isEmpty()) name += QLatin1Char('_') + number;
  name.replace(unfit, QStringLiteral("_"));
  return name + QStringLiteral(".pdf");
}

QString with_default_pdf_extension(const QString& path) {
  // Whatever follows the last dot counts as an extension: "list" becomes "list.pdf", "list.v2"
  // stays.
  if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
  return path + QStringLiteral(".pdf");
}

}  // namespace pos::printing
