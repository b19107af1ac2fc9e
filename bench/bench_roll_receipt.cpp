// Drawing a 30-line Arabic roll receipt on the painter surface, against bare QPainter calls that
// draw the same texts in the same fonts, and the same rules and boxes, at the same places on the
// same page (the floor). The
// ratio of the two is what the print layer costs above Qt itself.

#include <benchmark/benchmark.h>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QTextOption>
#include <algorithm>
#include <memory>
#include <vector>

#include "core/db.h"
#include "core/translator.h"
#include "platform/logic/print_painter.h"
#include "platform/logic/print_recording.h"
#include "printing/logic/invoice_document.h"
#include "printing/logic/receipt_printer.h"
#include "support/temp_program_dir.h"

namespace {

using pos::platform::PainterSurface;
using pos::platform::PrintSurface;

// Given both to the picture surface and to the recording printer, so coordinates read back from
// the recording fit the page that the measured receipt is painted on.
constexpr int kDpi = 203;

// A roll page of 80 mm drawn into a picture.
QImage& page() {
  // Made on first use and kept, so later iterations allocate no image. The width is 80 mm at this
  // resolution: 80 / 25.4 * 203 is about 639.4 dots, rounded up to 640.
  static QImage image(640, 2600, QImage::Format_RGB32);
  return image;
}

class PictureSurface : public PainterSurface {
 public:
  int dpi_x() const override { return kDpi; }
  void start_doc(const QString&, const QString& = {}) override {
    // A picture takes one active painter at a time, so both the normal and the aborted end must
    // end painting before the next document can begin.
    if (!begin_painting(&page())) throw pos::platform::PrintError("cannot paint the picture");
  }
  void start_page() override {
    // No new picture is begun here: a second page would be painted over the first.
    ++pages_started_;
    page_open_ = true;
  }
  void end_page() override { page_open_ = false; }
  void end_doc() override { end_painting(); }
  void abort_doc() override { end_painting(); }
};

class PicturePrinters : public pos::platform::PrinterSystem {
 public:
  QStringList printer_names() override { return {"XP-80"}; }
  QString default_printer() override { return "XP-80"; }
  // The name and paper are ignored; each call gives a new surface over the same shared picture.
  std::unique_ptr<PrintSurface> open_printer(const QString&, pos::platform::Paper) override {
    return std::make_unique<PictureSurface>();
  }
};

pos::printing::InvoiceDocument arabic_receipt() {
  pos::printing::InvoiceSale sale{.id = "1042",
                                  .date = "2026-03-04 10:20:30",
                                  .customer = {.name = QString::fromUtf8("محمد الأمين")},
                                  .totals = {.paid = 5000, .previous_debt = 1200}};
  for (int i = 1; i <= 15; ++i) {
    const double price = 35.5 * i;
    sale.lines.push_back({QString::fromUtf8("منتج غذائي رقم %1 (كرتون)").arg(i), 2.0, price,
                          2 * price, QString::number(6130000 + i)});
    sale.totals.total += 2 * price;
  }
  // The lines add up to 2 * 35.5 * (1 + ... + 15) = 8520, so the remainder is 1200 + 8520 - 5000 =
  // 4720.
  sale.totals.remaining = sale.totals.previous_debt + sale.totals.total - sale.totals.paid;
  return pos::printing::build_invoice_document(sale);
}

void BM_RollReceiptOnPainterSurface(benchmark::State& state) {
  const pos::printing::InvoiceDocument doc = arabic_receipt();
  PicturePrinters printers;
  // The document is built before the loop, so the time covers printing alone, including opening
  // the surface.
  for (auto _ : state) pos::printing::print_receipt(doc, printers);
}
BENCHMARK(BM_RollReceiptOnPainterSurface)->Unit(benchmark::kMillisecond);

// The floor: what the receipt draws (its texts, and the rules and boxes between them), read once
// from a recording of it, drawn with one QPainter in fonts and pens made beforehand.
void BM_RollReceiptBareQPainter(benchmark::State& state) {
  using Op = pos::platform::RecordedCall::Op;
  pos::platform::RecordingPrinters recorder({{"XP-80", kDpi}});
  pos::printing::print_receipt(arabic_receipt(), recorder);
  const auto qcolor = [](pos::platform::Color c) { return QColor(c.r, c.g, c.b); };
  const auto qrect = [](const pos::platform::Rect& r) {
    return QRectF(r.left, r.top, r.width(), r.height());
  };
  // Holds values already converted to Qt types, so the timed loop converts nothing. Which fields
  // matter depends on op.
  struct Step {
    Op op;
    QString text;
    QRectF rect;
    QLineF line;
    // Not owned: it points into fonts, whose unique_ptr elements keep each QFont at its address
    // while the vector grows.
    QFont* font = nullptr;
    QTextOption option;
    QPen pen;
    QBrush brush;
    QColor color;
  };
  std::vector<std::unique_ptr<QFont>> fonts;
  std::vector<pos::platform::Font> font_keys;
  std::vector<Step> steps;
  int texts = 0;
  int drawings = 0;
  for (const auto& call : recorder.opened()[0]->calls()) {
    Step step{call.op};
    QPen pen(qcolor(call.pen.color));
    // A recorded width of 0 becomes 1.
    pen.setWidth(std::max(1, call.pen.width));
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    // A null pen leaves a rectangle without an outline, and a hollow brush leaves it unfilled.
    step.pen = call.pen.style == pos::platform::Pen::Style::Null ? QPen(Qt::NoPen) : pen;
    step.brush = call.brush.style == pos::platform::Brush::Style::Hollow
                     ? QBrush(Qt::NoBrush)
                     : QBrush(qcolor(call.brush.color));
    switch (call.op) {
      case Op::DrawText: {
        // fonts and font_keys share their indexes. If no key matches, f ends at the old size,
        // which is where the new font is pushed: with two fonts known, a third gets f = 2. So
        // fonts[f] is valid either way.
        size_t f = 0;
        while (f < font_keys.size() && !(font_keys[f] == call.font)) ++f;
        if (f == font_keys.size()) {
          font_keys.push_back(call.font);
          fonts.push_back(std::make_unique<QFont>(PainterSurface::make_qfont(call.font)));
        }
        const bool rtl = call.flags & pos::platform::kTextRtlReading;
        // Centring wins over reading direction; without it, right-to-left text goes right and
        // other text left.
        step.option = QTextOption((call.flags & pos::platform::kTextCenter) ? Qt::AlignHCenter
                                  : rtl                                     ? Qt::AlignRight
                                                                            : Qt::AlignLeft);
        step.option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        step.option.setWrapMode(QTextOption::NoWrap);
        step.text = call.text;
        step.rect = qrect(call.rect);
        step.font = fonts[f].get();
        step.color = qcolor(call.text_color);
        ++texts;
        break;
      }
      case Op::LineTo:
        // Here the rect carries two end points, not an area.
        step.line = QLineF(call.rect.left, call.rect.top, call.rect.right, call.rect.bottom);
        ++drawings;
        break;
      case Op::Rectangle:
        step.rect = qrect(call.rect);
        ++drawings;
        break;
      case Op::FillSolid:
        step.rect = qrect(call.rect);
        // A solid fill takes its colour from the background colour, not from the brush.
        step.color = qcolor(call.bk_color);
        ++drawings;
        break;
      default:
        // Goes on to the next call, past the push_back below, so other operations leave no step.
        continue;
    }
    steps.push_back(std::move(step));
  }
  for (auto _ : state) {
    // Built anew in each iteration; its destructor ends painting and frees the picture for the
    // next one.
    QPainter painter(&page());
    painter.setBackgroundMode(Qt::OpaqueMode);
    for (const Step& s : steps) {
      switch (s.op) {
        case Op::DrawText:
          painter.setFont(*s.font);
          painter.setPen(s.color);
          painter.drawText(s.rect, s.text, s.option);
          break;
        case Op::LineTo:
          // Text steps change the painter's pen too, so lines and rectangles must set their own
          // each time.
          painter.setPen(s.pen);
          painter.drawLine(s.line);
          break;
        case Op::Rectangle:
          painter.setPen(s.pen);
          painter.setBrush(s.brush);
          painter.drawRect(s.rect);
          break;
        case Op::FillSolid:
          painter.fillRect(s.rect, s.color);
          break;
        default:
          break;
      }
    }
  }
  // Counted once from the recording, so independent of the number of iterations.
  state.counters["texts"] = texts;
  state.counters["rules_and_boxes"] = drawings;
}
BENCHMARK(BM_RollReceiptBareQPainter)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Must come before the application object, which picks its platform when constructed. A platform
  // already set is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // Loaded after the application exists, as the font database needs it, and before any text is
  // drawn. A path that fails to load does not stop the run.
  for (const char* path : {"/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
                           "/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf"})
    QFontDatabase::addApplicationFont(QString::fromLatin1(path));
  pos::test::TempProgramDir dir;
  pos::translator().set_language(QStringLiteral("ar"));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
