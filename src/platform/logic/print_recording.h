#pragma once
// A surface that draws nothing and records every call with its coordinates, plus a printer list
// built from it: documents can be printed and checked without any printer.

#include <QSize>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "platform/logic/print_surface.h"

namespace pos::platform {

struct RecordedCall {
  enum class Op {
    StartDoc,
    StartPage,
    EndPage,
    EndDoc,
    AbortDoc,
    SelectFont,
    SelectPen,
    SelectBrush,
    SetTextColor,
    SetBkColor,
    DrawText,
    MoveTo,
    LineTo,
    Rectangle,
    FillSolid,
    StretchSmooth,
    StretchImage,
  };
  Op op = Op::DrawText;
  int page = 0;  // 1-based page the call fell on; 0 outside a page
  QString text;  // drawn text, or the document name
  QString output_path;
  Rect rect;  // rectangles; for MoveTo/LineTo the start (left, top) and end (right, bottom)
  unsigned flags = 0;
  // The device state in effect for the call.
  Font font;
  Pen pen;
  Brush brush;
  Color text_color;
  Color bk_color;
  Color color;  // the colour given to SetTextColor / SetBkColor
  QSize image_size;
  bool smooth = false;
};

class RecordingSurface : public PrintSurface {
 public:
  explicit RecordingSurface(int dpi = 300) : dpi_(dpi) {}

  int dpi_x() const override { return dpi_; }
  int printable_width() const override { return printable_width_; }
  // As a roll printer whose driver prints on less than the paper's width.
  void set_printable_width(int pixels) { printable_width_ = pixels; }
  void start_doc(const QString& doc_name, const QString& output_path = {}) override;
  void start_page() override;
  void end_page() override;
  void end_doc() override;
  void abort_doc() override;
  Font select_font(const Font& font) override;
  Pen select_pen(const Pen& pen) override;
  Brush select_brush(const Brush& brush) override;
  void set_text_color(Color color) override;
  void set_bk_color(Color color) override;
  void draw_text(const QString& text, const Rect& rect, unsigned flags) override;
  // Every line is one font height; word breaks assume glyphs half as wide as high.
  int measure_text_height(const QString& text, const Rect& rect, unsigned flags) override;
  void move_to(int x, int y) override;
  void line_to(int x, int y) override;
  void rectangle(const Rect& rect) override;
  void fill_solid(const Rect& rect) override;
  void set_stretch_smooth() override;
  void stretch_image(const QImage& image, const Rect& rect) override;

  // Fails the next call of that operation with a PrintError (to test failure paths).
  void fail_on(RecordedCall::Op op) { fail_on_ = op; }

  const std::vector<RecordedCall>& calls() const { return calls_; }
  std::vector<RecordedCall> calls_of(RecordedCall::Op op) const;
  // DrawText calls in order.
  std::vector<RecordedCall> texts() const;
  // The first DrawText whose text equals `text`; throws std::out_of_range when none.
  const RecordedCall& text_call(const QString& text) const;
  // The first DrawText whose text contains `part`; nullptr when none.
  const RecordedCall* find_text(const QString& part) const;
  int pages() const { return page_count_; }

 private:
  RecordedCall& record(RecordedCall::Op op);

  int dpi_;
  int printable_width_ = 0;
  int page_count_ = 0;
  bool in_page_ = false;
  Font font_;
  Pen pen_;
  Brush brush_;
  Color text_color_ = kBlack;
  Color bk_color_ = kWhite;
  bool smooth_ = false;
  int pos_x_ = 0;
  int pos_y_ = 0;
  std::optional<RecordedCall::Op> fail_on_;
  std::vector<RecordedCall> calls_;
};

// Printers that exist only in memory; every surface opened is kept for inspection.
class RecordingPrinters : public PrinterSystem {
 public:
  // (name, resolution) in the order the list gives them; default_name empty: no default printer.
  RecordingPrinters(std::vector<std::pair<QString, int>> printers, QString default_name = {});

  QStringList printer_names() override;
  QString default_printer() override;
  std::unique_ptr<PrintSurface> open_printer(const QString& name, Paper paper) override;

  // The printers whose own page is a sheet; none unless named here.
  QStringList sheet_printers;
  bool prints_on_sheets(const QString& name) override { return sheet_printers.contains(name); }

  // Called on each new surface before it is handed out (to arm failures).
  std::function<void(RecordingSurface&)> on_open;
  // Surfaces in the order they were opened; they stay alive with this object.
  const std::vector<RecordingSurface*>& opened() const { return opened_; }
  const std::vector<QString>& opened_names() const { return opened_names_; }
  // The paper each surface was opened on, in the same order.
  const std::vector<Paper>& opened_papers() const { return opened_papers_; }

 private:
  std::vector<std::pair<QString, int>> printers_;
  QString default_name_;
  std::vector<std::unique_ptr<RecordingSurface>> owned_;
  std::vector<RecordingSurface*> opened_;
  std::vector<QString> opened_names_;
  std::vector<Paper> opened_papers_;
};

}  // namespace pos::platform
