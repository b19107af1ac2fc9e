/*
 * Stands in for a printer by keeping a list of the calls made to it, each with the device state at
 * that moment, instead of drawing. Calls go through record(), which may throw a planned failure,
 * and the methods change their own state only after it returns. RecordingPrinters owns the
 * recordings and hands out forwarding handles, so a recording can still be read after the document
 * has dropped its handle.
 */
#include "platform/logic/print_recording.h"

#include <algorithm>

#include "core/text.h"

namespace pos::platform {

using Op = RecordedCall::Op;

// A planned failure fires once, before anything is stored, so the failed call leaves neither an
// entry nor changed state and the same call succeeds next time. Callers fill in the returned entry
// at once, before another call is recorded.
RecordedCall& RecordingSurface::record(Op op) {
  if (fail_on_ && *fail_on_ == op) {
    fail_on_.reset();
    throw PrintError("recorded failure");
  }
  RecordedCall call;
  call.op = op;
  // Page 0 marks a call made outside a page.
  call.page = in_page_ ? page_count_ : 0;
  call.font = font_;
  call.pen = pen_;
  call.brush = brush_;
  call.text_color = text_color_;
  call.bk_color = bk_color_;
  call.smooth = smooth_;
  calls_.push_back(call);
  return calls_.back();
}

void RecordingSurface::start_doc(const QString& doc_name, const QString& output_path) {
  auto& c = record(Op::StartDoc);
  c.text = doc_name;
  c.output_path = output_path;
}

void RecordingSurface::start_page() {
  record(Op::StartPage);
  ++page_count_;
  in_page_ = true;
  // record() ran before the count went up, so the entry gets its page number here: the first
  // start_page is stamped 1. Recording first also keeps a planned failure from counting a page.
  calls_.back().page = page_count_;
}

void RecordingSurface::end_page() {
  // Recorded while the page is still open, so the entry carries that page's number.
  record(Op::EndPage);
  in_page_ = false;
}

void RecordingSurface::end_doc() { record(Op::EndDoc); }

void RecordingSurface::abort_doc() {
  // Drops any planned failure first, so the clean-up after an error cannot itself throw one.
  fail_on_.reset();
  record(Op::AbortDoc);
  in_page_ = false;
}

Font RecordingSurface::select_font(const Font& font) {
  // The snapshot in the entry holds the old font; it is overwritten so that the entry shows the
  // font being selected.
  record(Op::SelectFont).font = font;
  Font old = font_;
  font_ = font;
  return old;
}

Pen RecordingSurface::select_pen(const Pen& pen) {
  record(Op::SelectPen).pen = pen;
  Pen old = pen_;
  pen_ = pen;
  return old;
}

Brush RecordingSurface::select_brush(const Brush& brush) {
  record(Op::SelectBrush).brush = brush;
  Brush old = brush_;
  brush_ = brush;
  return old;
}

void RecordingSurface::set_text_color(Color color) {
  record(Op::SetTextColor).color = color;
  text_color_ = color;
}

void RecordingSurface::set_bk_color(Color color) {
  record(Op::SetBkColor).color = color;
  bk_color_ = color;
}

void RecordingSurface::draw_text(const QString& text, const Rect& rect, unsigned flags) {
  auto& c = record(Op::DrawText);
  c.text = text;
  c.rect = rect;
  c.flags = flags;
}

// A fixed model instead of real font metrics, so results do not depend on installed fonts: a
// character is half the font height wide. With height 20 and width 200, 20 characters fit a line;
// words of 10, 9 and 3 letters fill 10 + 1 + 9 = 20, the third wraps, and the height is 40.
int RecordingSurface::measure_text_height(const QString& text, const Rect& rect, unsigned flags) {
  const int line_h = font_.height;
  if (flags & kTextSingleLine) return line_h;
  const int glyph_w = std::max(1, font_.height / 2);
  const int per_line = std::max(1, rect.width() / glyph_w);
  int lines = 0;
  const QStringList paragraphs = split_lines(text);
  for (const QString& para : paragraphs) {
    // Without word breaking a paragraph is one line, however wide.
    if (!(flags & kTextWordBreak)) {
      ++lines;
      continue;
    }
    int used = 0;
    // Starts at one so that an empty paragraph still takes a line.
    int count = 1;
    for (const QString& word : para.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      const int need = used == 0 ? static_cast<int>(word.size()) : used + 1 + word.size();
      // A word longer than the line is not split: at the start of a line it is accepted whole, and
      // the next word wraps.
      if (used > 0 && need > per_line) {
        ++count;
        used = static_cast<int>(word.size());
      } else {
        used = need;
      }
    }
    lines += count;
  }
  return std::max(1, lines) * line_h;
}

void RecordingSurface::move_to(int x, int y) {
  auto& c = record(Op::MoveTo);
  // Holds the old position, then the new one. It is a pair of points, not a box, so the second may
  // lie left of or above the first.
  c.rect = {pos_x_, pos_y_, x, y};
  pos_x_ = x;
  pos_y_ = y;
}

void RecordingSurface::line_to(int x, int y) {
  auto& c = record(Op::LineTo);
  c.rect = {pos_x_, pos_y_, x, y};
  pos_x_ = x;
  pos_y_ = y;
}

void RecordingSurface::rectangle(const Rect& rect) { record(Op::Rectangle).rect = rect; }

void RecordingSurface::fill_solid(const Rect& rect) {
  auto& c = record(Op::FillSolid);
  c.rect = rect;
  // The fill uses the background colour, so it is noted as the colour of the call itself.
  c.color = bk_color_;
}

void RecordingSurface::set_stretch_smooth() {
  // Recorded before the flag changes, so this entry still shows the former setting; later ones
  // show true.
  record(Op::StretchSmooth);
  smooth_ = true;
}

void RecordingSurface::stretch_image(const QImage& image, const Rect& rect) {
  auto& c = record(Op::StretchImage);
  c.rect = rect;
  // Only the size is kept, not the pixels.
  c.image_size = image.size();
}

std::vector<RecordedCall> RecordingSurface::calls_of(Op op) const {
  std::vector<RecordedCall> out;
  for (const auto& c : calls_)
    if (c.op == op) out.push_back(c);
  return out;
}

std::vector<RecordedCall> RecordingSurface::texts() const { return calls_of(Op::DrawText); }

// Gives the first drawn text equal to the whole string and throws when there is none, whereas
// find_text accepts a part and answers null.
const RecordedCall& RecordingSurface::text_call(const QString& text) const {
  for (const auto& c : calls_)
    if (c.op == Op::DrawText && c.text == text) return c;
  throw std::out_of_range("no text drawn: " + text.toStdString());
}

const RecordedCall* RecordingSurface::find_text(const QString& part) const {
  for (const auto& c : calls_)
    if (c.op == Op::DrawText && c.text.contains(part)) return &c;
  return nullptr;
}

namespace {

// The document owns its surface handle; the recording itself stays with RecordingPrinters.
class ForwardingSurface : public PrintSurface {
 public:
  // Holds a plain reference, so the RecordingPrinters that owns the target must outlive this
  // handle.
  explicit ForwardingSurface(RecordingSurface& target) : t_(target) {}
  int dpi_x() const override { return t_.dpi_x(); }
  int printable_width() const override { return t_.printable_width(); }
  void start_doc(const QString& n, const QString& p) override { t_.start_doc(n, p); }
  void start_page() override { t_.start_page(); }
  void end_page() override { t_.end_page(); }
  void end_doc() override { t_.end_doc(); }
  void abort_doc() override { t_.abort_doc(); }
  Font select_font(const Font& f) override { return t_.select_font(f); }
  Pen select_pen(const Pen& p) override { return t_.select_pen(p); }
  Brush select_brush(const Brush& b) override { return t_.select_brush(b); }
  void set_text_color(Color c) override { t_.set_text_color(c); }
  void set_bk_color(Color c) override { t_.set_bk_color(c); }
  void draw_text(const QString& s, const Rect& r, unsigned f) override { t_.draw_text(s, r, f); }
  int measure_text_height(const QString& s, const Rect& r, unsigned f) override {
    return t_.measure_text_height(s, r, f);
  }
  void move_to(int x, int y) override { t_.move_to(x, y); }
  void line_to(int x, int y) override { t_.line_to(x, y); }
  void rectangle(const Rect& r) override { t_.rectangle(r); }
  void fill_solid(const Rect& r) override { t_.fill_solid(r); }
  void set_stretch_smooth() override { t_.set_stretch_smooth(); }
  void stretch_image(const QImage& i, const Rect& r) override { t_.stretch_image(i, r); }

 private:
  RecordingSurface& t_;
};

}  // namespace

RecordingPrinters::RecordingPrinters(std::vector<std::pair<QString, int>> printers,
                                     QString default_name)
    : printers_(std::move(printers)), default_name_(std::move(default_name)) {}

QStringList RecordingPrinters::printer_names() {
  QStringList out;
  for (const auto& [name, dpi] : printers_) out << name;
  return out;
}

QString RecordingPrinters::default_printer() {
  // An empty default name means that no default printer is set.
  if (default_name_.isEmpty()) throw NoDefaultPrinter();
  return default_name_;
}

std::unique_ptr<PrintSurface> RecordingPrinters::open_printer(const QString& name, Paper paper) {
  // Names must match exactly, including case; among duplicates the first wins.
  auto it = std::find_if(printers_.begin(), printers_.end(),
                         [&](const auto& p) { return p.first == name; });
  if (it == printers_.end()) throw PrinterNotFound(name);
  // Each surface has its own allocation, so the references held by handles and by opened_ stay
  // valid as owned_ grows.
  owned_.push_back(std::make_unique<RecordingSurface>(it->second));
  RecordingSurface& surface = *owned_.back();
  // The hook sees the surface before the document does, so it can prepare it. If it throws, the
  // surface is not listed as opened.
  if (on_open) on_open(surface);
  // The three lists grow together, so one index gives the surface, name and paper of the same
  // opening.
  opened_.push_back(&surface);
  opened_names_.push_back(name);
  opened_papers_.push_back(paper);
  return std::make_unique<ForwardingSurface>(surface);
}

}  // namespace pos::platform
