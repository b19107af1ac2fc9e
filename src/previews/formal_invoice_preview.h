#pragma once
// The A4 formal invoice on screen: store header with logo and legal identifiers, title with
// number and year, customer box, item table with its crossed-out empty part, tax breakdown beside
// the amount in words, and the footer.

#include <QLine>
#include <QWidget>

#include "platform/print_printers.h"
#include "previews/preview_window.h"

namespace pos::previews {

// The table keeps room for this many rows; missing ones are crossed out.
inline constexpr int kInvoiceMinRows = 11;
inline constexpr int kInvoiceRowHeight = 30;

// The empty part of the item table: one diagonal from its top-left to its bottom-right corner,
// drawn again at every size change.
class DiagonalCanvas : public QWidget {
  Q_OBJECT

 public:
  DiagonalCanvas(int height, const QString& background, QWidget* parent = nullptr);
  // The lines on the canvas now (one once it has a size).
  const QList<QLine>& diagonals() const { return lines_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // Drops the old diagonal and draws the one across width x height.
  void _redraw_diagonal(int width, int height);

  QString background_;
  QList<QLine> lines_;
};

class FormalInvoicePreviewWindow : public BasePreviewWindow {
  Q_OBJECT

 public:
  // Print, Export PDF and View PDF go through print_formal_invoice and
  // export_formal_invoice_pdf on `printers`.
  FormalInvoicePreviewWindow(QWidget* parent, const printing::InvoiceDocument& doc,
                             platform::PrinterSystem& printers = platform::system_printers());

 protected:
  void build_content(QWidget* parent) override;
};

}  // namespace pos::previews
