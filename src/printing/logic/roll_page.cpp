#include "printing/logic/roll_page.h"

#include <algorithm>

#include "core/db.h"

namespace pos::printing {

int paper_width_for(const QString& paper_size) {
  return paper_size == QLatin1String("80mm") ? 80 : 58;
}

RollPrinterChoice choose_roll_printer(PrinterSystem& printers, const QString& printer) {
  RollPrinterChoice choice;
  choice.printer_name = target_printer(printers, {printer, {}});
  choice.paper_width_mm =
      paper_width_for(get_setting(QStringLiteral("paper_size"), QStringLiteral("80mm")));
  return choice;
}

RollPage::RollPage(PrinterSystem& printers, const QString& printer_name, int paper_width_mm,
                   const QString& doc_name, const QString& output_path) {
  const double margin_mm = 3;
  paper_width_mm_ = paper_width_mm;
  dc_ = printers.open_printer(printer_name, platform::Paper::Roll);
  dpi_x = dc_->dpi_x();
  page_width = _mm_to_px(paper_width_mm, dpi_x);
  // A driver that prints on less than the paper measures from the printable part's edge: the
  // paper's width would centre texts off the middle and push the far margin past the edge.
  if (const int printable = dc_->printable_width(); printable > 0)
    page_width = std::min(page_width, printable);
  left = _mm_to_px(margin_mm, dpi_x);
  right = page_width - left;
  job_ = std::make_unique<PrintJob>(*dc_);
  job_->start(doc_name, output_path);
  // 34, 26, 24 and 20 px on a 203 dpi roll printer, the same printed size at any resolution.
  font_title = {QStringLiteral("Arial"), _pt_to_px(12, dpi_x), 700};
  font_bold = {QStringLiteral("Arial"), _pt_to_px(9.2, dpi_x), 700};
  font_normal = {QStringLiteral("Arial"), _pt_to_px(8.5, dpi_x), 400};
  font_small = {QStringLiteral("Arial"), _pt_to_px(7, dpi_x), 400};
  is_rtl = document_is_rtl();
  y = _mm_to_px(3, dpi_x);
  rtl_flags = is_rtl ? (DT_RTLREADING | DT_RIGHT | DT_NOCLIP) : (DT_LEFT | DT_NOCLIP);
  center_flags = DT_CENTER | DT_NOCLIP;
}

void RollPage::draw_line(const QString& text, const Font& font, unsigned flags, double height_mm) {
  dc_->select_font(font);
  const int line_h = _mm_to_px(height_mm, dpi_x);
  // A text wider than the roll goes on in the next lines, never past the printable edge.
  const unsigned wrapping = flags | DT_WORDBREAK;
  const int lines = wrapped_line_count(*dc_, text, {left, y, right, y}, wrapping);
  make_room(line_h * lines);
  _draw_text(*dc_, text, {left, y, right, y + (lines + 2) * line_h}, wrapping);
  y += line_h * lines;
}

void RollPage::draw_separator() {
  // Strokes drawn from margin to margin: a row of hyphens covers a third of the width or runs past
  // it, depending on the font the printer finds.
  const int band = _mm_to_px(5, dpi_x);
  make_room(band);
  const int mid = y + band / 2;
  const int dash = _mm_to_px(1.5, dpi_x);
  const int gap = _mm_to_px(1, dpi_x);
  const int width = right - left;
  const int strokes = std::max(2, (width + gap) / std::max(1, dash + gap));
  const Pen previous = dc_->select_pen({Pen::Style::Solid, std::max(1, _mm_to_px(0.25, dpi_x))});
  for (int i = 0; i < strokes; ++i) {
    // The first starts at the left margin, the last ends at the right one.
    const int from =
        left + static_cast<int>(static_cast<long long>(width - dash) * i / (strokes - 1));
    dc_->move_to(from, mid);
    dc_->line_to(from + dash, mid);
  }
  dc_->select_pen(previous);
  y += band;
}

void RollPage::make_room(int height) {
  const int page_height = dc_->page_height();
  const int margin = _mm_to_px(3, dpi_x);
  if (page_height <= 0 || y + height <= page_height - margin || y <= margin) return;
  job_->new_page();
  y = margin;
}

void RollPage::finish() {
  dc_->size_roll_page(paper_width_mm_, y * 25.4 / dpi_x + 3);
  job_->finish();
  job_.reset();
  dc_.reset();
}

}  // namespace pos::printing
