#include "platform/printer_surface.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinterInfo>

namespace pos::platform {

PrinterSurface::PrinterSurface(const QString& printer_name, Paper paper) : name_(printer_name) {
  const QPrinterInfo info = QPrinterInfo::printerInfo(printer_name);
  installed_ = !info.isNull();
  if (installed_) {
    printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    printer_->setPrinterName(printer_name);
  } else {
    // QPrinter keeps the default printer for a name it does not know: a printer that is not
    // installed gets no device at all, so its documents can only go to a file.
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setOutputFormat(QPrinter::PdfFormat);
  }
  // Qt keeps its A4 on any printer that offers A4, so a roll printer whose driver lists A4 too
  // would print a receipt in a strip at an A4 page's corner: a roll document takes the printer's
  // own default page. An A4 document asks for A4 itself, or a roll printer's page would cut it
  // at 80 mm.
  if (paper == Paper::A4)
    take_page(QPageSize(QPageSize::A4));
  else if (installed_)
    take_page(info.defaultPageSize());
  printer_->setFullPage(false);  // origin at the printable area, as the documents measure
}

void PrinterSurface::take_page(const QPageSize& page) {
  if (!page.isValid()) return;
  printer_->setPageSize(page);
  // The margins the driver gives that page.
  const QPageLayout layout = printer_->pageLayout();
  printer_->setPageMargins(layout.minimumMargins(), layout.units());
}

PrinterSurface::~PrinterSurface() {
  if (painting()) abort_doc();
}

int PrinterSurface::dpi_x() const { return printer_->logicalDpiX(); }

int PrinterSurface::printable_width() const {
  return printer_->pageLayout().paintRectPixels(printer_->resolution()).width();
}

void PrinterSurface::start_doc(const QString& doc_name, const QString& output_path) {
  if (!installed_ && output_path.isEmpty()) throw PrinterNotFound(name_);
  output_path_ = output_path;
  printer_->setDocName(doc_name);
  if (!output_path.isEmpty()) {
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(output_path);
  }
  if (!begin_painting(printer_.get()))
    throw PrintError(
        QStringLiteral("The printer \"%1\" could not start the document").arg(name_).toStdString());
}

void PrinterSurface::start_page() {
  if (!painting()) throw PrintError("The print job was not started");
  // QPainter::begin opened the first page already.
  if (pages_started_ > 0 && !printer_->newPage())
    throw PrintError("The printer refused a new page");
  ++pages_started_;
  page_open_ = true;
}

void PrinterSurface::end_page() { page_open_ = false; }

void PrinterSurface::end_doc() {
  if (!painting()) throw PrintError("The print job was not started");
  end_painting();
}

void PrinterSurface::abort_doc() {
  if (painting()) {
    printer_->abort();
    end_painting();
  }
  if (!output_path_.isEmpty()) QFile::remove(output_path_);
}

}  // namespace pos::platform
