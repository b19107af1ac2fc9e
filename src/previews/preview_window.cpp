/*
 * Builds the dialog around a document and carries out its print, export and view actions. The
 * constructor only sets up the scrolling body; assemble() then lets the window class draw into it
 * through build_content and adds the action bar. The three actions pass the same stored document_
 * to the callbacks given at construction, and a std::exception from one is shown while the preview
 * stays open. Files written for viewing are noted in viewed_pdfs_, which the destructor works
 * through, and remove_preview_pdfs finds leftovers by the name pattern they share.
 */
#include "previews/preview_window.h"

#include <QBoxLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>
#include <iostream>
#include <utility>

#include "core/db.h"
#include "core/text.h"
#include "core/translator.h"
#include "platform/logic/picture_file.h"
#include "platform/logic/print_image.h"
#include "platform/logic/shell_open.h"
#include "previews/preview_layout.h"
#include "printing/logic/print_failure.h"
#include "ui/caption.h"
#include "ui/colors.h"
#include "ui/message_box.h"
#include "ui/save_dialog.h"
#include "ui/widget_style.h"

namespace pos::previews {
namespace {

// Adds the PDF filter. Inside this namespace it hides the function of the same name in pos, so the
// call has to be qualified.
QString ask_save_path(QWidget* owner, const QString& title, const QString& suggested_name) {
  return pos::ask_save_path(owner, title, suggested_name, file_filter(FileKind::Pdf));
}

// `key` serves both as the translation key of the caption and as the button's object name, so
// renaming one changes the other.
struct ButtonSpec {
  const char* key;
  ColorPair color;
  const char* hover;
  int width;
};

QPushButton* make_button(const ButtonSpec& spec, QWidget* parent) {
  auto* button = new QPushButton(ui::caption(_(QString::fromLatin1(spec.key))), parent);
  button->setObjectName(QString::fromLatin1(spec.key));
  button->setFixedWidth(spec.width);
  button->setFont(cairo(14, true));
  button->setCursor(Qt::PointingHandCursor);
  // A scanner's Enter must never print or cancel by accident.
  button->setAutoDefault(false);
  // The colour pair is resolved once, here: the style sheet holds a plain colour string, while
  // `hover` is the same in both appearance modes.
  button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                                       "border-radius: 6px; } QPushButton:hover { background: "
                                       "%2; }")
                            .arg(resolve_color(spec.color), QString::fromLatin1(spec.hover)));
  ui_style::hold_height(button, 42);
  return button;
}

// Fits (w, h) into a square of `max_size`, keeping the aspect ratio; never enlarges.
}  // namespace

// printers_ is kept as a reference, so the printer system must outlive the dialog; the document,
// the title and the callbacks are its own.
BasePreviewWindow::BasePreviewWindow(QWidget* parent, const QString& title,
                                     const printing::InvoiceDocument& doc,
                                     platform::PrinterSystem& printers, const QString& file_title,
                                     int width, int height, PrintFunc print_func,
                                     PdfFunc export_pdf_func, PdfFunc view_pdf_func)
    : ModalWindow(parent, title, width, height),
      // Kept as given: the caller may reset its own mapping while the preview is open.
      document_(doc),
      printers_(printers),
      file_title_(file_title),
      _print_func(std::move(print_func)),
      _export_pdf_func(std::move(export_pdf_func)),
      _view_pdf_func(std::move(view_pdf_func)) {
  scroll_area_ = new QScrollArea(this);
  scroll_area_->setObjectName(QStringLiteral("preview_scroll"));
  scroll_area_->setWidgetResizable(true);
  scroll_area_->setFrameShape(QFrame::NoFrame);
  // The dialog's own background shows through the body.
  scroll_area_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
  scroll_area_->viewport()->setAutoFillBackground(false);
  // Made without a parent because setWidget below hands it to the scroll area, which then owns it.
  scroll_ = new QWidget();
  scroll_->setObjectName(QStringLiteral("scroll"));
  scroll_area_->setWidget(scroll_);
  // setWidget turns the body's own fill on.
  scroll_->setAutoFillBackground(false);
  auto* body = new QVBoxLayout();
  body->setContentsMargins(10, 0, 10, 10);
  body->addWidget(scroll_area_);
  // Stretch 1 gives the body the free height; the action bar, added later without a stretch, keeps
  // to its own height at the bottom.
  content_layout()->addLayout(body, 1);
}

// On the early return no button is made, so btn_print() and btn_cancel() are null as well in a
// dialog that did not open.
void BasePreviewWindow::assemble() {
  // The dialog could not be opened (no window to hold it): there is nothing to draw into.
  if (is_closing()) return;
  try {
    build_content(scroll_);
  } catch (...) {
    close_modal();
    throw;
  }
  // The document keeps to the top of a taller body.
  column_of(scroll_)->addStretch(1);
  _build_action_bar();
}

void BasePreviewWindow::_build_action_bar() {
  auto* bar = make_frame(this);
  bar->setObjectName(QStringLiteral("action_bar"));
  auto* bar_margins = new QVBoxLayout();
  bar_margins->setContentsMargins(15, 0, 15, 15);
  bar_margins->addWidget(bar);
  content_layout()->addLayout(bar_margins);

  const Direction dir = current_direction();
  btn_print_ = make_button({"preview_print_btn", "#720eec", "#6609c2", 150}, bar);
  btn_cancel_ = make_button({"preview_cancel_btn", "#e74c3c", "#c0392b", 120}, bar);
  connect(btn_print_, &QPushButton::clicked, this, [this] { _do_print(); });
  connect(btn_cancel_, &QPushButton::clicked, this, [this] { close_modal(); });
  // The row is laid out when `row` goes out of scope, so the optional buttons below can still join
  // it. Placing order counts from the edge inward: in English print, export and view run from the
  // left, with cancel at the right edge.
  SideRow row(bar);
  row.place(btn_print_, dir.start);
  row.place(btn_cancel_, dir.end);
  // The 8 px gaps stay on the right of these two in both directions.
  if (_export_pdf_func) {
    btn_export_pdf_ =
        make_button({"preview_export_pdf_btn", {"#34495e", "#2c3e50"}, "#1c2833", 140}, bar);
    connect(btn_export_pdf_, &QPushButton::clicked, this, [this] { _do_export_pdf(); });
    row.place(btn_export_pdf_, dir.start, {0, 8, 0, 0});
  }
  if (_view_pdf_func) {
    btn_view_pdf_ =
        make_button({"preview_view_pdf_btn", {"#5d6d7e", "#424949"}, "#34495e", 140}, bar);
    connect(btn_view_pdf_, &QPushButton::clicked, this, [this] { _do_view_pdf(); });
    row.place(btn_view_pdf_, dir.start, {0, 8, 0, 0});
  }
}

void BasePreviewWindow::_do_print() {
  try {
    // send_document supplies the target, and the callback adds the document. close_modal() is
    // reached only when nothing was thrown and the result is not Cancelled.
    const printing::Sent sent = printing::send_document(
        dialog_win(), printers_, {}, printing::document_file_name(file_title_, document_.id_text()),
        [this](const printing::PrintTarget& target) { _print_func(document_, target); });
    if (sent == printing::Sent::Cancelled) return;
  } catch (const std::exception& e) {
    show_error(dialog_win(), _(QStringLiteral("preview_print_error_title")),
               printing::print_failure_text(e));
    return;
  }
  close_modal();
}

void BasePreviewWindow::_do_export_pdf() {
  if (!_export_pdf_func) return;
  // With the translated title "Invoice" and the number 42, the dialog suggests "Invoice_42.pdf".
  const QString suggested = _(QStringLiteral("inv_facture_title")) + QLatin1Char('_') +
                            document_.id_text() + QStringLiteral(".pdf");
  // The topmost state is off only while the file dialog is up, and comes back before the empty
  // path is tested, so a cancelled dialog restores it too.
  set_topmost_state(false);
  QString path =
      ask_save_path(dialog_win(), _(QStringLiteral("preview_save_pdf_dialog_title")), suggested);
  set_topmost_state(true);
  if (path.isEmpty()) return;
  path = with_default_pdf_extension(path);
  try {
    _export_pdf_func(document_, path);
    show_info(dialog_win(), _(QStringLiteral("success")),
              _(QStringLiteral("preview_export_success")));
  } catch (const std::exception& e) {
    show_error(dialog_win(), _(QStringLiteral("preview_export_error_title")),
               printing::export_failure_text(e));
  }
}

void BasePreviewWindow::_do_view_pdf() {
  if (!_view_pdf_func) return;
  QString path;
  {
    // The result of mkpath is not looked at: a folder that cannot be made shows up as a failed
    // open() below.
    const QString folder = preview_pdf_dir();
    QDir().mkpath(folder);
    // Kept until the preview closes: the viewer reads it after we return.
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("invoice_preview_XXXXXX.pdf")));
    file.setAutoRemove(false);
    if (!file.open()) {
      std::cerr << "[invoice_preview] could not create a temporary PDF file: "
                << file.errorString().toStdString() << std::endl;
      return;
    }
    // The name is known only after open(), which replaces the X's with a unique part; each click
    // therefore writes a new file.
    path = file.fileName();
    // QTemporaryFile can hold its handle even after close(). The end of this block destroys the
    // object and so releases the file before the PDF is written to the path.
    file.close();
  }
  // Noted before writing, so that a file left half written by a failure is removed with the
  // others.
  viewed_pdfs_ << path;
  try {
    _view_pdf_func(document_, path);
    platform::shell_open(path);
  } catch (const std::exception& e) {
    show_error(dialog_win(), _(QStringLiteral("preview_view_error_title")),
               printing::export_failure_text(e));
  }
}

BasePreviewWindow::~BasePreviewWindow() {
  // A file that cannot be removed, such as one a viewer still holds open, is passed over without
  // an error and stays for remove_preview_pdfs.
  for (const QString& path : viewed_pdfs_) QFile::remove(path);
}

QString preview_pdf_dir() {
  return QDir(get_app_base_dir()).filePath(QStringLiteral("preview_pdfs"));
}

void remove_preview_pdfs() {
  const QDir folder(preview_pdf_dir());
  // The pattern must match the file template in _do_view_pdf. It also matches the files of a
  // preview that is open now, so the sweep belongs before any preview is shown.
  for (const QString& name :
       folder.entryList({QStringLiteral("invoice_preview_*.pdf")}, QDir::Files))
    QFile::remove(folder.filePath(name));
}

std::optional<QImage> _load_logo_ctk_image(int max_size) {
  try {
    const QString path = get_setting(QStringLiteral("store_logo"));
    if (path.isEmpty() || !QFileInfo::exists(path)) return std::nullopt;
    const QImage image =
        platform::load_picture(path, platform::kPictureBudget, {.apply_orientation = false});
    // A 700 x 350 logo with max_size 70 comes out as 70 x 35. The second conversion fixes the
    // format whatever the shrinking returns.
    return platform::shrink_to_fit(image.convertToFormat(QImage::Format_RGBA8888), max_size,
                                   max_size)
        .convertToFormat(QImage::Format_RGBA8888);
  } catch (...) {
    // A failing settings lookup ends here too, so the caller goes on without a logo.
    return std::nullopt;
  }
}

QString _resolve_bg_color() {
  return is_dark_mode() ? QStringLiteral("#242424") : QStringLiteral("#ffffff");
}

}  // namespace pos::previews
