/*
 * Writes a document to a PDF file in one of two ways. On A4, each drawing call goes straight to
 * the painter. On a roll, calls are stored as closures and played back by end_doc, when the page
 * length is known, once for each piece of the page. The calls run start_doc, start_page, drawing,
 * end_page, end_doc; a document left unfinished is aborted by the destructor and its file removed.
 */
#include "platform/logic/print_pdf.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <algorithm>
#include <cmath>

namespace pos::platform {

namespace {

// PDF readers refuse a page longer than 200 inches: a longer roll goes on in pieces.
constexpr double kLongestPageMm = 5000;
// A roll document that never told its width is a receipt's.
constexpr double kRollWidthMm = 80;
// Below the last line, as a roll printer feeds past it.
constexpr double kRollFootMm = 3;

QPageLayout page_layout(const QPageSize& size) {
  return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QPageSize roll_piece(double width_mm, double length_mm) {
  return QPageSize(QSizeF(width_mm, length_mm), QPageSize::Millimeter, QString(),
                   QPageSize::ExactMatch);
}

}  // namespace

PdfSurface::PdfSurface(int dpi, Paper paper) : dpi_(dpi), paper_(paper) {}

// At 300 dpi an A4 sheet is 297 * 300 / 25.4 = 3507 dots, rounded down so the last dot is still on
// the sheet. Zero stands for no page end.
int PdfSurface::page_height() const { return roll() ? 0 : static_cast<int>(297 * dpi_ / 25.4); }

PdfSurface::~PdfSurface() {
  // After a successful end_doc both conditions are false and the file stays. If end_doc threw
  // halfway through a roll, doc_started_ is still set and the partial file goes. The abort also
  // ends the painter, which lives in the base class and would otherwise outlast the writer it
  // paints on.
  if (painting() || doc_started_) abort_doc();
}

// The sizes are only read by write_roll, so they may arrive at any time before end_doc. Zero or
// less counts as not told, and A4 ignores them.
void PdfSurface::size_roll_page(double width_mm, double length_mm) {
  roll_width_mm_ = width_mm;
  roll_length_mm_ = length_mm;
}

// Uses the path and title that start_doc stored. The resolution is set before painting starts so
// that one painter unit is one dot at dpi_, the unit the documents draw in.
QPdfWriter& PdfSurface::new_writer() {
  writer_ = std::make_unique<QPdfWriter>(output_path_);
  writer_->setResolution(dpi_);
  writer_->setTitle(doc_name_);
  writer_->setCreator(QStringLiteral("dorvane_Core"));
  return *writer_;
}

void PdfSurface::start_doc(const QString& doc_name, const QString& output_path) {
  if (output_path.isEmpty()) throw PrintError("The PDF printer needs an output file");
  doc_name_ = doc_name;
  output_path_ = output_path;
  const PrintError unwritable(
      QStringLiteral("The PDF file \"%1\" could not be written").arg(output_path).toStdString());
  if (roll()) {
    // Written at the end, once the length is known; a folder that takes no file says so now.
    QFile probe(output_path);
    // Opening for writing creates the file, or empties one already there, so the old content is
    // gone from this point on.
    if (!probe.open(QIODevice::WriteOnly)) throw unwritable;
    probe.close();
    held_.clear();
    lowest_ = 0;
    doc_started_ = true;
    return;
  }
  // The layout must be set before painting begins, because the first page is made then.
  new_writer().setPageLayout(page_layout(QPageSize(QPageSize::A4)));
  if (!begin_painting(writer_.get())) throw unwritable;
}

void PdfSurface::start_page() {
  if (!painting() && !doc_started_) throw PrintError("The print job was not started");
  // A roll is one page, however often the document asks for another.
  if (!roll() && pages_started_ > 0 && !writer_->newPage())
    throw PrintError("Could not add a PDF page");
  ++pages_started_;
  page_open_ = true;
}

void PdfSurface::end_page() { page_open_ = false; }

void PdfSurface::end_doc() {
  if (!painting() && !doc_started_) throw PrintError("The print job was not started");
  if (roll()) write_roll();
  // Ending the painter completes the PDF, so it must come before the writer is destroyed.
  end_painting();
  writer_.reset();
  doc_started_ = false;
  held_.clear();
  if (!QFile::exists(output_path_))
    throw PrintError(
        QStringLiteral("The PDF file \"%1\" could not be written").arg(output_path_).toStdString());
}

void PdfSurface::abort_doc() {
  end_painting();
  writer_.reset();
  doc_started_ = false;
  held_.clear();
  if (!output_path_.isEmpty()) QFile::remove(output_path_);
}

// State changes are kept whether or not a page is open; drawing calls are checked now, when the
// caller can still see the error, rather than at playback. The bottom edge feeds lowest_, from
// which an untold length is worked out.
void PdfSurface::hold(std::function<void()> call, bool draws, int bottom) {
  if (draws) {
    if (!doc_started_ || !page_open_) throw PrintError("Drawing outside a started page");
    lowest_ = std::max(lowest_, bottom);
  }
  held_.push_back(std::move(call));
}

void PdfSurface::write_roll() {
  const double width = roll_width_mm_ > 0 ? roll_width_mm_ : kRollWidthMm;
  // With lowest_ at 2400 dots and 300 dpi the length is 203.2 + 3 = 206.2 mm. The floor of 1 mm
  // also guarantees at least one piece, so painting always begins.
  const double length =
      std::max(1.0, roll_length_mm_ > 0 ? roll_length_mm_ : lowest_ * 25.4 / dpi_ + kRollFootMm);
  const int pieces = static_cast<int>(std::ceil(length / kLongestPageMm));
  QPdfWriter& writer = new_writer();
  for (int k = 0; k < pieces; ++k) {
    // A 12000 mm roll becomes pieces of 5000, 5000 and 2000 mm.
    const QPageSize piece =
        roll_piece(width, std::min(kLongestPageMm, length - k * kLongestPageMm));
    if (k == 0) {
      writer.setPageLayout(page_layout(piece));
      if (!begin_painting(&writer))
        throw PrintError(QStringLiteral("The PDF file \"%1\" could not be written")
                             .arg(output_path_)
                             .toStdString());
    } else {
      // A new page size applies from the next page, so it is set before newPage.
      writer.setPageSize(piece);
      if (!writer.newPage()) throw PrintError("Could not add a PDF page");
    }
    // Each piece shows its stretch of the whole roll, drawn from a fresh device's state.
    PainterSurface::select_font(Font{});
    // The base class is called by name here and in the stored closures: the overrides would add to
    // held_ while the loop below walks it.
    PainterSurface::select_pen(Pen{});
    PainterSurface::select_brush(Brush{});
    PainterSurface::set_text_color(kBlack);
    PainterSurface::set_bk_color(kWhite);
    painter_.save();
    // Moves the roll up by the pieces already shown. At 300 dpi, piece 1 shifts by about 59055
    // dots, so what lies at that depth lands at its top. The offset counts from the start of the
    // roll, so restore() must drop it before the next piece.
    painter_.translate(0, -k * kLongestPageMm * dpi_ / 25.4);
    for (const auto& call : held_) call();
    painter_.restore();
  }
}

Font PdfSurface::select_font(const Font& font) {
  // Kept for playback and also applied now: measure_text_height needs the current font while the
  // document is still being laid out, and the caller gets the previous font back to restore later.
  // The closure copies the font, as the caller's may be gone by end_doc.
  if (roll()) hold([this, font] { PainterSurface::select_font(font); }, false);
  return PainterSurface::select_font(font);
}

Pen PdfSurface::select_pen(const Pen& pen) {
  if (roll()) hold([this, pen] { PainterSurface::select_pen(pen); }, false);
  return PainterSurface::select_pen(pen);
}

Brush PdfSurface::select_brush(const Brush& brush) {
  if (roll()) hold([this, brush] { PainterSurface::select_brush(brush); }, false);
  return PainterSurface::select_brush(brush);
}

void PdfSurface::set_text_color(Color color) {
  if (roll()) hold([this, color] { PainterSurface::set_text_color(color); }, false);
  PainterSurface::set_text_color(color);
}

void PdfSurface::set_bk_color(Color color) {
  if (roll()) hold([this, color] { PainterSurface::set_bk_color(color); }, false);
  PainterSurface::set_bk_color(color);
}

void PdfSurface::draw_text(const QString& text, const Rect& rect, unsigned flags) {
  if (!roll()) return PainterSurface::draw_text(text, rect, flags);
  hold([this, text, rect, flags] { PainterSurface::draw_text(text, rect, flags); }, true,
       rect.bottom);
}

void PdfSurface::move_to(int x, int y) {
  if (!roll()) return PainterSurface::move_to(x, y);
  // The position only changes at playback, where the order in held_ puts it before the line_to
  // that starts from it.
  hold([this, x, y] { PainterSurface::move_to(x, y); }, false);
}

void PdfSurface::line_to(int x, int y) {
  if (!roll()) return PainterSurface::line_to(x, y);
  hold([this, x, y] { PainterSurface::line_to(x, y); }, true, y);
}

void PdfSurface::rectangle(const Rect& rect) {
  if (!roll()) return PainterSurface::rectangle(rect);
  hold([this, rect] { PainterSurface::rectangle(rect); }, true, rect.bottom);
}

void PdfSurface::fill_solid(const Rect& rect) {
  if (!roll()) return PainterSurface::fill_solid(rect);
  hold([this, rect] { PainterSurface::fill_solid(rect); }, true, rect.bottom);
}

void PdfSurface::set_stretch_smooth() {
  if (!roll()) return PainterSurface::set_stretch_smooth();
  hold([this] { PainterSurface::set_stretch_smooth(); }, false);
}

void PdfSurface::stretch_image(const QImage& image, const Rect& rect) {
  if (!roll()) return PainterSurface::stretch_image(image, rect);
  // The copied QImage shares its pixels with the caller's, so holding it is cheap, and a later
  // change to the caller's image detaches from this one.
  hold([this, image, rect] { PainterSurface::stretch_image(image, rect); }, true, rect.bottom);
}

}  // namespace pos::platform
