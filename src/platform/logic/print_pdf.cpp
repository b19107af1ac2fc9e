#include "platform/logic/print_pdf.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>

namespace pos::platform {

PdfSurface::PdfSurface(int dpi) : dpi_(dpi) {}

int PdfSurface::page_height() const { return static_cast<int>(297 * dpi_ / 25.4); }

PdfSurface::~PdfSurface() {
  if (painting()) abort_doc();
}

void PdfSurface::start_doc(const QString& doc_name, const QString& output_path) {
  if (output_path.isEmpty()) throw PrintError("The PDF printer needs an output file");
  output_path_ = output_path;
  writer_ = std::make_unique<QPdfWriter>(output_path);
  writer_->setResolution(dpi_);
  writer_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
  writer_->setTitle(doc_name);
  writer_->setCreator(QStringLiteral("dorvane_Core"));
  if (!begin_painting(writer_.get()))
    throw PrintError(
        QStringLiteral("The PDF file \"%1\" could not be written").arg(output_path).toStdString());
}

void PdfSurface::start_page() {
  if (!painting()) throw PrintError("The print job was not started");
  if (pages_started_ > 0 && !writer_->newPage()) throw PrintError("Could not add a PDF page");
  ++pages_started_;
  page_open_ = true;
}

void PdfSurface::end_page() { page_open_ = false; }

void PdfSurface::end_doc() {
  if (!painting()) throw PrintError("The print job was not started");
  end_painting();
  writer_.reset();
  if (!QFile::exists(output_path_))
    throw PrintError(
        QStringLiteral("The PDF file \"%1\" could not be written").arg(output_path_).toStdString());
}

void PdfSurface::abort_doc() {
  end_painting();
  writer_.reset();
  if (!output_path_.isEmpty()) QFile::remove(output_path_);
}

}  // namespace pos::platform
