#pragma once
// The frame every document preview shares: an in-window dialog with a scrolling body that the
// document draws itself into, and an action bar (print, cancel, and for the formal invoice export
// to PDF and view as PDF) that hands the same document to the real printing functions.

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/logic/print_surface.h"
#include "printing/logic/invoice_document.h"
#include "printing/logic/print_primitives.h"
#include "printing/send_document.h"
#include "ui/modal_window.h"
#include "ui/save_dialog.h"

class QPushButton;
class QScrollArea;

namespace pos::previews {

// Prints the document of a sale on the target's printer (into its file for the built-in PDF
// printer); throws with a text fit for the user on failure.
using PrintFunc =
    std::function<void(const printing::InvoiceDocument& doc, const printing::PrintTarget& target)>;
// Writes the document of a sale as a PDF file at the path; throws on failure.
using PdfFunc = std::function<void(const printing::InvoiceDocument& doc, const QString& path)>;

class BasePreviewWindow : public ModalWindow {
  Q_OBJECT

 public:
  const printing::InvoiceDocument& document() const { return document_; }
  QScrollArea* scroll_area() const { return scroll_area_; }
  // The body the document is built into.
  QWidget* scroll() const { return scroll_; }
  QPushButton* btn_print() const { return btn_print_; }
  QPushButton* btn_cancel() const { return btn_cancel_; }
  // Null when the preview has no such action.
  QPushButton* btn_export_pdf() const { return btn_export_pdf_; }
  QPushButton* btn_view_pdf() const { return btn_view_pdf_; }

 protected:
  // `title` is the header text; width and height are asked of ModalWindow, which fits them into
  // the window. Print goes to `printers` through send_document, its file named after
  // `file_title` and the sale's number. Nothing is drawn yet: the window class calls assemble()
  // at the end of its own constructor, where its build_content is the one that runs.
  BasePreviewWindow(QWidget* parent, const QString& title, const printing::InvoiceDocument& doc,
                    platform::PrinterSystem& printers, const QString& file_title, int width,
                    int height, PrintFunc print_func, PdfFunc export_pdf_func = {},
                    PdfFunc view_pdf_func = {});
  ~BasePreviewWindow() override;

  // Builds the document into the body, then the action bar. When the document cannot be built
  // the dialog is taken down (so no dimmed cover is left over the window) and the error goes on
  // to the caller.
  void assemble();

  // Packs the document's widgets into `parent`, the scroll body, top to bottom. Called once.
  virtual void build_content(QWidget* parent) = 0;

 private:
  // Prints and closes; a failure or a cancelled file is shown and the preview stays open.
  void _do_print();
  // Asks for a file and writes the PDF there; the preview stays open.
  void _do_export_pdf();
  // Writes the PDF into a new file of the preview folder and opens it in the system's viewer;
  // the files of a preview are removed when it closes.
  void _do_view_pdf();
  void _build_action_bar();

  printing::InvoiceDocument document_;
  platform::PrinterSystem& printers_;
  QString file_title_;
  PrintFunc _print_func;
  PdfFunc _export_pdf_func;
  PdfFunc _view_pdf_func;
  QScrollArea* scroll_area_ = nullptr;
  QWidget* scroll_ = nullptr;
  QPushButton* btn_print_ = nullptr;
  QPushButton* btn_cancel_ = nullptr;
  QPushButton* btn_export_pdf_ = nullptr;
  QPushButton* btn_view_pdf_ = nullptr;
  QStringList viewed_pdfs_;
};

// The folder of the PDFs that View PDF writes: inside the program folder, never the system's
// shared temporary folder, as they hold the customer's data.
QString preview_pdf_dir();
// Removes what previews of an earlier run left there (one that ended before closing them).
void remove_preview_pdfs();

// The store logo of the setting store_logo shrunk (never enlarged) to fit a max_size square,
// aspect ratio kept, as RGBA; none when unset, missing or unreadable. Never throws.
std::optional<QImage> _load_logo_ctk_image(int max_size = 70);

// The preview dialog's background in the current appearance mode, for widgets that take one
// colour: "#242424" in the dark mode, "#ffffff" otherwise.
QString _resolve_bg_color();

// The save-file dialog of Export PDF answers through the shared seam of ui/save_dialog.h.
using pos::SavePathAsker;
using pos::set_save_path_asker;

using printing::with_default_pdf_extension;

}  // namespace pos::previews
