#pragma once
// A PDF printer that writes every job to one file, as a print-to-file driver does, so a roll
// document (which names no file) can be read back. Its pages are A4 sheets; it says so when asked
// with `sheets`, as an office printer's driver does.

#include <QString>
#include <memory>

#include "platform/logic/print_pdf.h"
#include "platform/logic/print_surface.h"

namespace pos::test {

class FilePdfSurface : public platform::PdfSurface {
 public:
  FilePdfSurface(QString path, int dpi) : PdfSurface(dpi), path_(std::move(path)) {}
  void start_doc(const QString& doc_name, const QString& output_path) override {
    PdfSurface::start_doc(doc_name, output_path.isEmpty() ? path_ : output_path);
  }

 private:
  QString path_;
};

class FilePdfPrinter : public platform::PrinterSystem {
 public:
  FilePdfPrinter(QString path, int dpi, bool sheets = false)
      : path_(std::move(path)), dpi_(dpi), sheets_(sheets) {}
  QStringList printer_names() override { return {name()}; }
  QString default_printer() override { return name(); }
  std::unique_ptr<platform::PrintSurface> open_printer(const QString&, platform::Paper) override {
    return std::make_unique<FilePdfSurface>(path_, dpi_);
  }
  bool prints_on_sheets(const QString&) override { return sheets_; }

 private:
  static QString name() { return QStringLiteral("Microsoft Print to PDF"); }
  QString path_;
  int dpi_;
  bool sheets_;
};

}  // namespace pos::test
