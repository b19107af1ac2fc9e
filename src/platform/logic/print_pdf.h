#pragma once
// The PDF surface: pages drawn with QPainter into a QPdfWriter file. An A4 document goes on A4
// sheets; a roll document on one page the roll's width and the document's length, as a roll
// printer gives it.

#include <QPdfWriter>
#include <functional>
#include <memory>
#include <vector>

#include "platform/logic/print_painter.h"

namespace pos::platform {

class PdfSurface : public PainterSurface {
 public:
  // Pages at `dpi` for that paper; the file is named when the document starts.
  explicit PdfSurface(int dpi = 300, Paper paper = Paper::A4);
  ~PdfSurface() override;

  int dpi_x() const override { return dpi_; }
  // An A4 sheet: a roll document drawn on A4 goes on to the next one instead of running off its
  // foot. A roll has none.
  int page_height() const override;
  void size_roll_page(double width_mm, double length_mm) override;
  // Needs an output path: a PDF printer has nothing to send to.
  void start_doc(const QString& doc_name, const QString& output_path = {}) override;
  void start_page() override;
  void end_page() override;
  void end_doc() override;
  void abort_doc() override;

  // A roll's page is made once its length is known: until the document ends, what is drawn on
  // it is kept, in order, with the device state each call set.
  Font select_font(const Font& font) override;
  Pen select_pen(const Pen& pen) override;
  Brush select_brush(const Brush& brush) override;
  void set_text_color(Color color) override;
  void set_bk_color(Color color) override;
  void draw_text(const QString& text, const Rect& rect, unsigned flags) override;
  void move_to(int x, int y) override;
  void line_to(int x, int y) override;
  void rectangle(const Rect& rect) override;
  void fill_solid(const Rect& rect) override;
  void set_stretch_smooth() override;
  void stretch_image(const QImage& image, const Rect& rect) override;

 private:
  bool roll() const { return paper_ == Paper::Roll; }
  QPdfWriter& new_writer();
  // Keeps a call for the roll's page; a drawing call needs a started page, as on paper.
  void hold(std::function<void()> call, bool draws, int bottom = 0);
  // The roll's page, in pieces no longer than a PDF reader shows, each with every kept call.
  void write_roll();

  int dpi_;
  Paper paper_;
  QString doc_name_;
  QString output_path_;
  std::unique_ptr<QPdfWriter> writer_;
  bool doc_started_ = false;
  std::vector<std::function<void()>> held_;
  int lowest_ = 0;  // the lowest point drawn, for a document that never tells its length
  double roll_width_mm_ = 0;
  double roll_length_mm_ = 0;
};

}  // namespace pos::platform
