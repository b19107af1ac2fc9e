#pragma once
// The PDF surface: A4 pages drawn with QPainter into a QPdfWriter file.

#include <QPdfWriter>
#include <memory>

#include "platform/logic/print_painter.h"

namespace pos::platform {

class PdfSurface : public PainterSurface {
 public:
  // A4 pages at `dpi`; the file is named when the document starts.
  explicit PdfSurface(int dpi = 300);
  ~PdfSurface() override;

  int dpi_x() const override { return dpi_; }
  // An A4 sheet: a roll document goes on to the next one instead of running off its foot.
  int page_height() const override;
  // Needs an output path: a PDF printer has nothing to send to.
  void start_doc(const QString& doc_name, const QString& output_path = {}) override;
  void start_page() override;
  void end_page() override;
  void end_doc() override;
  void abort_doc() override;

 private:
  int dpi_;
  QString output_path_;
  std::unique_ptr<QPdfWriter> writer_;
};

}  // namespace pos::platform
