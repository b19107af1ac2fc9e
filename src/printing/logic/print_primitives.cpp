/*
 * Implements the steps the printed documents share: unit conversion, drawing, choice of printer,
 * fencing of values in mixed-direction text, and the print job guard. Helpers that select a pen or
 * brush put the previous one back, so callers keep their own selection. A job runs through start,
 * new_page as needed and finish, and the PrintJob destructor aborts one that never got to the end.
 */
#include "printing/logic/print_primitives.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "core/bidi_fence.h"
#include "core/db.h"
#include "core/format.h"
#include "core/text.h"
#include "core/translator.h"
#include "platform/logic/print_image.h"

namespace pos::printing {

namespace {

// Lines a text holds by its line breaks alone (at least one).
int text_line_count(const QString& text) {
  return std::max(1, static_cast<int>(split_lines(text).size()));
}

}  // namespace

// At 203 dpi, 210 mm is 1678.3 and becomes 1678.
int _mm_to_px(double mm, int dpi) { return static_cast<int>(mm * dpi / 25.4); }

// At 600 dpi, 8 pt is 66.7 and becomes 67.
int _pt_to_px(double pt, int dpi) { return static_cast<int>(std::lround(pt * dpi / 72.0)); }

void _draw_text(PrintSurface& dc, const QString& text, const Rect& rect, unsigned flags) {
  dc.draw_text(text, rect, flags);
}

QImage _load_logo_rgb(const QString& path) { return platform::load_logo_rgb(path); }

void _draw_image(PrintSurface& dc, const QImage& img, const Rect& rect) {
  dc.set_stretch_smooth();
  dc.stretch_image(img, rect);
}

void _draw_hline(PrintSurface& dc, int y, int left, int right, Color color, int width) {
  const Pen old = dc.select_pen({Pen::Style::Solid, width, color});
  dc.move_to(left, y);
  dc.line_to(right, y);
  dc.select_pen(old);
}

void _draw_box_border(PrintSurface& dc, const Rect& rect, Color color, int width) {
  const Pen old = dc.select_pen({Pen::Style::Solid, width, color});
  dc.move_to(rect.left, rect.top);
  dc.line_to(rect.right, rect.top);
  dc.line_to(rect.right, rect.bottom);
  dc.line_to(rect.left, rect.bottom);
  dc.line_to(rect.left, rect.top);
  dc.select_pen(old);
}

void _fill_rect(PrintSurface& dc, const Rect& rect, Color color) {
  dc.set_bk_color(color);
  dc.fill_solid(rect);
}

void _draw_round_box(PrintSurface& dc, const Rect& rect, Color color, int width) {
  const Pen old_pen = dc.select_pen({Pen::Style::Solid, width, color});
  // The hollow brush leaves the inside unpainted, so what is already drawn there stays visible.
  const Brush old_brush = dc.select_brush({Brush::Style::Hollow, platform::kBlack});
  dc.rectangle(rect);
  dc.select_pen(old_pen);
  dc.select_brush(old_brush);
}

void _fill_round_rect(PrintSurface& dc, const Rect& rect, Color color) {
  const Brush old_brush = dc.select_brush({Brush::Style::Solid, color});
  // The null pen gives a fill without an outline.
  const Pen old_pen = dc.select_pen({Pen::Style::Null, 0, platform::kBlack});
  dc.rectangle(rect);
  dc.select_brush(old_brush);
  dc.select_pen(old_pen);
}

A4Page _create_a4_dc(PrinterSystem& printers, const QString& printer_name) {
  A4Page page;
  page.dc = printers.open_printer(printer_name, platform::Paper::A4);
  page.dpi_x = page.dc->dpi_x();
  const int page_width = _mm_to_px(210, page.dpi_x);
  const int page_height = _mm_to_px(297, page.dpi_x);
  page.left = _mm_to_px(15, page.dpi_x);
  // Derived from the left margin so that both sides match: at 203 dpi, 1678 - 119 = 1559.
  page.right = page_width - page.left;
  page.bottom = page_height - _mm_to_px(15, page.dpi_x);
  return page;
}

QString configured_printer(PrinterSystem& printers, const QString& configured) {
  return configured.isEmpty() ? printers.default_printer() : configured;
}

QString target_printer(PrinterSystem& printers, const PrintTarget& target) {
  // The target's own printer wins over the setting, and the system default is asked for only when
  // both are empty.
  if (!target.printer.isEmpty()) return target.printer;
  return configured_printer(printers, get_setting(QStringLiteral("printer_name")));
}

bool prints_to_file(const QString& printer) {
  return printer == QLatin1String(platform::kBuiltInPdfPrinter);
}

bool document_is_rtl() {
  const QString lang = translator().current_language();
  // Any code other than these two counts as right to left, an empty one included.
  return lang != QLatin1String("en") && lang != QLatin1String("fr");
}

QString isolated(const QString& value) {
  // Left-to-right documents read their Latin and digit values in order as they are; a value
  // with its own direction marks is fenced in every document, so they end with it.
  if (value.isEmpty() || (!document_is_rtl() && !holds_direction_controls(value))) return value;
  return fenced(value);
}

QString figure(const QString& value) {
  if (value.isEmpty() || !document_is_rtl()) return value;
  return fenced(value, kLeftToRightIsolate);
}

QString money(double value) {
  const QString text = format_currency(value);
  if (!document_is_rtl()) return text;
  const QString amount = format_amount(value);
  const qsizetype at = text.indexOf(amount);
  // If the bare amount does not occur in the currency text, there is no figure to fence and the
  // text is isolated whole.
  if (at < 0) return isolated(text);
  return isolated(text.left(at) + figure(amount) + text.mid(at + amount.size()));
}

int wrapped_line_count(PrintSurface& dc, const QString& text, const Rect& rect, unsigned flags) {
  // The single-line flag would suppress word breaks and make each text measure as one line.
  const unsigned wrapping = (flags | DT_WORDBREAK) & ~DT_SINGLELINE;
  const int one_line = std::max(1, dc.measure_text_height(QStringLiteral("X"), rect, wrapping));
  const int height = dc.measure_text_height(text, rect, wrapping);
  // Rounds to the nearest line, since a measured height need not be an exact multiple: with
  // one_line 20 and height 59, (59 + 10) / 20 gives 3 where plain division gives 2. The floor from
  // text_line_count keeps an empty text at one line.
  return std::max(text_line_count(text), (height + one_line / 2) / one_line);
}

QString plain_text(const QVariant& value, const QString& missing) {
  // Only an invalid variant counts as absent; a valid but empty text goes on to value_text.
  if (!value.isValid()) return missing;
  return value_text(value);
}

QVariantList as_sequence(const QVariant& value, const char* what) {
  const int type = value.typeId();
  if (type == QMetaType::QVariantList) return value.toList();
  if (type == QMetaType::QStringList) {
    QVariantList out;
    for (const QString& s : value.toStringList()) out << s;
    return out;
  }
  throw PrintError(std::string(what) + " is not a sequence");
}

PrintJob::~PrintJob() {
  // Nothing is aborted when start_doc itself threw, because started_ is still false then.
  if (started_ && !finished_) {
    try {
      dc_.abort_doc();
    } catch (...) {
      // The error that interrupted the job is the one the caller must see.
    }
  }
}

void PrintJob::start(const QString& doc_name, const QString& output_path) {
  dc_.start_doc(doc_name, output_path);
  // Set before start_page, so a failure there still has its open document aborted.
  started_ = true;
  dc_.start_page();
}

void PrintJob::new_page() {
  dc_.end_page();
  dc_.start_page();
}

void PrintJob::finish() {
  dc_.end_page();
  dc_.end_doc();
  // Set last: if end_page or end_doc throws, the destructor still aborts the job.
  finished_ = true;
}

}  // namespace pos::printing
