#pragma once
// The drawing surface every printed document is drawn on: a device in pixels at the printer's
// resolution, measured from the top-left corner of its printable area. The calls mirror what the
// documents need of a printer device: documents and pages, fonts by face/height/weight, text in a
// rectangle with alignment flags, pens, brushes, lines, boxes, solid fills and stretched images.

#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>

namespace pos::platform {

// Any failure of the printing layer (no such printer, no default printer, a refused job).
class PrintError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The named printer is not installed on this computer. The English text is for logs; the user
// sees a translated one (printing::print_failure_text).
class PrinterNotFound : public PrintError {
 public:
  explicit PrinterNotFound(const QString& printer)
      : PrintError(QStringLiteral("Printer not found: %1").arg(printer).toStdString()),
        printer_(printer) {}
  const QString& printer() const { return printer_; }

 private:
  QString printer_;
};

// No printer is chosen in the settings and the computer has no default one.
class NoDefaultPrinter : public PrintError {
 public:
  NoDefaultPrinter() : PrintError("No default printer is set on this computer") {}
};

// Text flags. Bits follow the classic DrawText values so recorded calls read familiar.
enum TextFlag : unsigned {
  kTextLeft = 0x0,
  kTextCenter = 0x1,
  kTextRight = 0x2,
  kTextVCenter = 0x4,  // only together with kTextSingleLine
  kTextWordBreak = 0x10,
  kTextSingleLine = 0x20,
  kTextNoClip = 0x100,
  kTextRtlReading = 0x20000,
};

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool operator==(const Rect&) const = default;
};

struct Color {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  bool operator==(const Color&) const = default;
};

inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kWhite{255, 255, 255};

// Height is the character cell height in device pixels (not scaled by the surface).
struct Font {
  QString face;
  int height = 0;
  int weight = 400;
  bool operator==(const Font&) const = default;
};

struct Pen {
  enum class Style { Solid, Null };
  Style style = Style::Solid;
  int width = 1;
  Color color = kBlack;
  bool operator==(const Pen&) const = default;
};

struct Brush {
  enum class Style { Solid, Hollow };
  Style style = Style::Solid;
  Color color = kWhite;
  bool operator==(const Brush&) const = default;
};

// A fresh device: black pen of width 1, white solid brush, black text on an opaque white text
// background, no font chosen, default (non-smoothing) stretch mode.
class PrintSurface {
 public:
  virtual ~PrintSurface() = default;

  // Horizontal resolution in dots per inch.
  virtual int dpi_x() const = 0;
  // Width in pixels of the part of the paper the device prints on, measured from that part's left
  // edge; 0 when the device does not say.
  virtual int printable_width() const { return 0; }
  // Height in pixels of one page; 0 for a roll, whose page ends where the document does.
  virtual int page_height() const { return 0; }
  // Told by a roll document once drawn, before the job ends: the roll's width and how far the
  // document ran down it. A device whose paper has no size of its own (the PDF writer) makes its
  // page that wide and that long, as a roll printer cuts its paper where the receipt ends; a
  // printer keeps its own page.
  virtual void size_roll_page(double width_mm, double length_mm) {
    (void)width_mm;
    (void)length_mm;
  }

  // An empty output_path sends the job to the device; otherwise the document goes to that file.
  virtual void start_doc(const QString& doc_name, const QString& output_path = {}) = 0;
  virtual void start_page() = 0;
  virtual void end_page() = 0;
  virtual void end_doc() = 0;
  // Gives up a started job (nothing reaches the device, a partial file is removed).
  virtual void abort_doc() = 0;

  // Each returns what was selected before, so callers can put it back.
  virtual Font select_font(const Font& font) = 0;
  virtual Pen select_pen(const Pen& pen) = 0;
  virtual Brush select_brush(const Brush& brush) = 0;
  virtual void set_text_color(Color color) = 0;
  // Colour behind drawn text (opaque background) and of fill_solid.
  virtual void set_bk_color(Color color) = 0;

  // Text drawn literally ("&" is an ordinary character). Line breaks start new lines unless
  // kTextSingleLine; kTextWordBreak wraps at word boundaries; without kTextNoClip the text is cut
  // at the rectangle.
  virtual void draw_text(const QString& text, const Rect& rect, unsigned flags) = 0;
  // Height in pixels the text would take in a rectangle of that width with those flags.
  virtual int measure_text_height(const QString& text, const Rect& rect, unsigned flags) = 0;

  virtual void move_to(int x, int y) = 0;
  // Line from the current position with the selected pen; the position moves to (x, y).
  virtual void line_to(int x, int y) = 0;
  // Outline with the selected pen, inside with the selected brush.
  virtual void rectangle(const Rect& rect) = 0;
  // Fills with the background colour, no outline.
  virtual void fill_solid(const Rect& rect) = 0;

  // Smooth (half-tone) stretching for later images; it stays on.
  virtual void set_stretch_smooth() = 0;
  // The whole image stretched to fill rect exactly.
  virtual void stretch_image(const QImage& image, const Rect& rect) = 0;
};

// The name under which the built-in PDF writer is listed among the printers. A document sent to
// it is written into a file the screen asks for before printing.
inline constexpr const char* kBuiltInPdfPrinter = "Print to PDF";

// The paper a document is drawn for. A roll document (receipt, statement, shortage list, test
// page) takes the printer's own page: the roll a receipt printer's driver gives by default,
// whatever else it offers, and on the built-in PDF printer a page the roll's width and the
// document's length. An A4 document (delivery note, formal invoice) asks for an A4 sheet on any
// printer, so it never comes out cut at a roll's edge.
enum class Paper { Roll, A4 };

// The printers of the machine: names, the default one, and a surface for one of them.
class PrinterSystem {
 public:
  virtual ~PrinterSystem() = default;
  // Installed printers in the system's order; empty when the list cannot be read.
  virtual QStringList printer_names() = 0;
  // The default printer; throws PrintError when there is none.
  virtual QString default_printer() = 0;
  // A surface on that printer's `paper`. Throws PrintError when no printer has that name or it
  // cannot be opened.
  virtual std::unique_ptr<PrintSurface> open_printer(const QString& name, Paper paper) = 0;
  // Whether that printer's own page is a sheet (A4, Letter) rather than a roll: a document drawn
  // for the roll would print in a strip at the sheet's corner there. False when it cannot tell,
  // and for the built-in PDF printer, which has no paper of its own.
  virtual bool prints_on_sheets(const QString& name) {
    (void)name;
    return false;
  }
};

}  // namespace pos::platform
