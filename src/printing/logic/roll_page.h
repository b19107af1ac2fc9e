#pragma once
// The page of the roll documents (receipt, statement, shortage list, test page): printer and paper
// choice, margins, the four fonts, alignment flags and the line cursor.

#include <QString>
#include <memory>

#include "printing/logic/print_primitives.h"

namespace pos::printing {

struct RollPrinterChoice {
  QString printer_name;
  int paper_width_mm = 80;
};

// 80 mm only for exactly "80mm", 58 mm for any other value.
int paper_width_for(const QString& paper_size);
// `printer` when named, else the settings printer_name (or the default printer); the paper from
// paper_size.
RollPrinterChoice choose_roll_printer(PrinterSystem& printers, const QString& printer = {});

class RollPage {
 public:
  // Opens the printer on its own page (the roll), starts the document (into `output_path` when
  // one is given) and its page, makes the fonts; the cursor starts 3 mm from the top.
  RollPage(PrinterSystem& printers, const QString& printer_name, int paper_width_mm,
           const QString& doc_name, const QString& output_path = {});

  // One line at the cursor, wrapped within the margins, in a box two lines taller than it; the
  // cursor moves down one line per line of text, so a text with line breaks or one wider than
  // the roll never runs into the next line.
  void draw_line(const QString& text, const Font& font, unsigned flags, double height_mm = 6);
  // A dashed rule across the printable width, in the middle of a 5 mm band.
  void draw_separator();
  // Tells the device the roll's width and the length drawn down to the cursor and a foot of
  // 3 mm, then EndPage, EndDoc, and the device is released.
  void finish();

  PrintSurface& dc() { return *dc_; }
  int mm(double v) const { return _mm_to_px(v, dpi_x); }

  int dpi_x = 0;
  int page_width = 0;
  int left = 0;
  int right = 0;
  Font font_title;
  Font font_bold;
  Font font_normal;
  Font font_small;
  bool is_rtl = true;
  unsigned rtl_flags = 0;
  unsigned center_flags = 0;
  int y = 0;

 private:
  // On a device with pages, what would pass the foot of the page starts a new one.
  void make_room(int height);

  int paper_width_mm_ = 0;

  std::unique_ptr<PrintSurface> dc_;
  std::unique_ptr<PrintJob> job_;
};

}  // namespace pos::printing
