#pragma once
// The surface that sends to one of the machine's printers (QPrinter).

#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <memory>

#include "platform/logic/print_painter.h"

namespace pos::platform {

class PrinterSurface : public PainterSurface {
 public:
  // Opens the printer of that name at its own resolution, on the page `paper` asks for (a roll
  // document the printer's own default page, an A4 document A4) with the margins its driver
  // gives that page. A name that is not installed opens nothing: its documents are refused
  // unless they go to a file.
  PrinterSurface(const QString& printer_name, Paper paper);
  ~PrinterSurface() override;

  int dpi_x() const override;
  // The paper's printable part, as the driver reports it.
  int printable_width() const override;
  void start_doc(const QString& doc_name, const QString& output_path = {}) override;
  void start_page() override;
  void end_page() override;
  void end_doc() override;
  void abort_doc() override;

 private:
  void take_page(const QPageSize& page);

  QString name_;
  QString output_path_;
  bool installed_ = false;
  std::unique_ptr<QPrinter> printer_;
};

}  // namespace pos::platform
