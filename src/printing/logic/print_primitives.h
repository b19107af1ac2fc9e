#pragma once
// The shared drawing layer of the printed documents: millimetres to device pixels, text, logo
// images, rules and boxes, the A4 page set-up and the job guard that gives up a broken job.

#include <QImage>
#include <QString>
#include <QVariant>
#include <memory>

#include "platform/logic/print_surface.h"

namespace pos::printing {

using platform::Brush;
using platform::Color;
using platform::Font;
using platform::Pen;
using platform::PrintError;
using platform::PrinterSystem;
using platform::PrintSurface;
using platform::Rect;

inline constexpr Color COLOR_BORDER{120, 120, 120};
inline constexpr Color COLOR_HEADER_BG{237, 231, 250};
inline constexpr Color COLOR_HEADER_TEXT{114, 14, 236};
inline constexpr Color COLOR_TOTAL_BG{114, 14, 236};
// White on the total's band, as the preview shows it: black on that purple hardly reads.
inline constexpr Color COLOR_TOTAL_TEXT{255, 255, 255};

inline constexpr unsigned DT_LEFT = platform::kTextLeft;
inline constexpr unsigned DT_CENTER = platform::kTextCenter;
inline constexpr unsigned DT_RIGHT = platform::kTextRight;
inline constexpr unsigned DT_VCENTER = platform::kTextVCenter;
inline constexpr unsigned DT_WORDBREAK = platform::kTextWordBreak;
inline constexpr unsigned DT_SINGLELINE = platform::kTextSingleLine;
inline constexpr unsigned DT_NOCLIP = platform::kTextNoClip;
inline constexpr unsigned DT_RTLREADING = platform::kTextRtlReading;

// mm x dpi / 25.4, truncated toward zero; every length is converted on its own.
int _mm_to_px(double mm, int dpi);
// A type size in points as device pixels at that resolution, rounded: text keeps its printed size
// on a 203 dpi roll printer and on a 1200 dpi office printer alike.
int _pt_to_px(double pt, int dpi);

void _draw_text(PrintSurface& dc, const QString& text, const Rect& rect, unsigned flags);
// Throws PrintError when the file cannot be decoded.
QImage _load_logo_rgb(const QString& path);
void _draw_image(PrintSurface& dc, const QImage& img, const Rect& rect);
void _draw_hline(PrintSurface& dc, int y, int left, int right, Color color = COLOR_BORDER,
                 int width = 1);
void _draw_box_border(PrintSurface& dc, const Rect& rect, Color color = COLOR_BORDER,
                      int width = 1);
// Leaves the background colour set to `color`.
void _fill_rect(PrintSurface& dc, const Rect& rect, Color color);
void _draw_round_box(PrintSurface& dc, const Rect& rect, Color color = COLOR_BORDER, int width = 1);
void _fill_round_rect(PrintSurface& dc, const Rect& rect, Color color);

struct A4Page {
  std::unique_ptr<PrintSurface> dc;
  int dpi_x = 0;
  int left = 0;
  int right = 0;
  int bottom = 0;
};
// An A4 sheet on the named printer (whatever its own page is) and its geometry with 15 mm
// margins; starts nothing. With RollPage the only way a document opens a printer.
A4Page _create_a4_dc(PrinterSystem& printers, const QString& printer_name);

// The configured printer, or the system's default one when the setting is empty.
QString configured_printer(PrinterSystem& printers, const QString& configured);

// Where one document goes: its printer (empty: the settings' printer_name, else the system's
// default) and, for the built-in PDF printer, the file it is written into, which the screen asks
// for before printing.
struct PrintTarget {
  QString printer;
  QString output_path;
};
// The printer of the target, as above; throws NoDefaultPrinter when there is none.
QString target_printer(PrinterSystem& printers, const PrintTarget& target);
// Whether a document sent to that printer is written into a file the user names.
bool prints_to_file(const QString& printer);

// Documents lay out right to left unless the interface is in English or French.
bool document_is_rtl();

// A value drawn inside a line (a register number, a phone, an address, a date, a name) as an
// isolated run (U+2068 ... U+2069): it keeps its own order whatever the line's direction, so
// "16/00-1234567B21" and "12 rue Didouche" print as written in an Arabic document. Unchanged in
// left-to-right documents and when empty, save a value holding direction marks of its own (a
// name from another computer with U+202E), which every document fences so that they end with it:
// those it leaves open are closed inside the fence and those that close nothing of its own are
// dropped, so the text after the value keeps its place. Every document draws a name that came
// from outside through this.
QString isolated(const QString& value);

// A figure of a line that holds several ("3.0", "-48.00", "1,500.00") as a left-to-right
// isolate (U+2066 ... U+2069): the line reads its figures and the words between them in the order
// written, right to left in an Arabic document, and a figure keeps its sign and digits whole.
// The line itself is drawn without an outer isolate, which would turn it left to right again.
// Unchanged in left-to-right documents and when empty.
QString figure(const QString& value);

// An amount with the currency symbol as documents print it: format_currency's text as one
// isolated value, whose figure keeps its sign before its digits in an Arabic document
// ("دج -50.00", never "50.00- دج").
QString money(double value);

// Lines a text takes drawn with word breaks in the width of `rect`, in the selected font and with
// `flags` (at least one, and at least its own line breaks): a long name goes on in as many lines
// as it needs within its column, and what follows it moves down that many. The one measure of a
// printed text's lines, so none is counted by its line breaks alone.
int wrapped_line_count(PrintSurface& dc, const QString& text, const Rect& rect, unsigned flags);

// Plain text form of a mapping value: texts as they are, integers as digits, reals with at least
// one decimal ("2.0"); `missing` for an absent value.
QString plain_text(const QVariant& value, const QString& missing = {});

// A sequence value as a list; throws PrintError naming `what` when it is not one.
QVariantList as_sequence(const QVariant& value, const char* what);

// One print job on a surface: started once, finished once; a job left unfinished (an error on
// the way) is given up when the guard goes, so the printer never keeps half a document.
class PrintJob {
 public:
  explicit PrintJob(PrintSurface& dc) : dc_(dc) {}
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  void start(const QString& doc_name, const QString& output_path = {});
  void new_page();
  // EndPage then EndDoc.
  void finish();

 private:
  PrintSurface& dc_;
  bool started_ = false;
  bool finished_ = false;
};

}  // namespace pos::printing
