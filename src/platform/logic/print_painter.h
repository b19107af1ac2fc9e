#pragma once
// The drawing half of the surfaces that really draw, through QPainter: the PDF surface
// (print_pdf.h) and the printer surface (platform/printer_surface.h, which needs Qt Print
// Support and so lives outside the logic library). Both keep the device
// state the documents rely on (selected font, pen, brush, text and background colours) between
// calls.

#include <QPainter>
#include <memory>

#include "platform/logic/print_surface.h"

namespace pos::platform {

// The drawing half shared by the printer and the PDF surfaces.
class PainterSurface : public PrintSurface {
 public:
  Font select_font(const Font& font) override;
  Pen select_pen(const Pen& pen) override;
  Brush select_brush(const Brush& brush) override;
  void set_text_color(Color color) override;
  void set_bk_color(Color color) override;
  void draw_text(const QString& text, const Rect& rect, unsigned flags) override;
  int measure_text_height(const QString& text, const Rect& rect, unsigned flags) override;
  void move_to(int x, int y) override;
  void line_to(int x, int y) override;
  void rectangle(const Rect& rect) override;
  void fill_solid(const Rect& rect) override;
  void set_stretch_smooth() override;
  void stretch_image(const QImage& image, const Rect& rect) override;

  // The Qt font for a face name, weight and cell height in device pixels: a face such as
  // "Cairo Bold" falls back to its family "Cairo" when only the family is installed.
  static QFont make_qfont(const Font& font);

 protected:
  static QFont build_qfont(const Font& font);

  // Starts painting on the device; false when the device refuses.
  bool begin_painting(QPaintDevice* device);
  void end_painting();
  bool painting() const { return painter_.isActive(); }
  void require_page() const;

  QPainter painter_;
  bool page_open_ = false;
  int pages_started_ = 0;

 private:
  void apply_pen();
  void apply_brush();

  Font font_;
  QFont qfont_;
  Pen pen_;
  Brush brush_;
  Color text_color_ = kBlack;
  Color bk_color_ = kWhite;
  bool smooth_ = false;
  QPointF pos_;
};

}  // namespace pos::platform
