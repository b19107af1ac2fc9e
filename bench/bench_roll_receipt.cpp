// Drawing a 30-line Arabic roll receipt on the painter surface, against bare QPainter calls that
// draw the same texts in the same fonts at the same places on the same page (the floor). The
// ratio of the two is what the print layer costs above Qt itself.

#include <benchmark/benchmark.h>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextOption>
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

constexpr int kDpi = 203;

// A roll page of 80 mm drawn into a picture.
QImage& page() {
  static QImage image(640, 2600, QImage::Format_RGB32);
  return image;
}

class PictureSurface : public PainterSurface {
 public:
  int dpi_x() const override { return kDpi; }
  void start_doc(const QString&, const QString& = {}) override {
    if (!begin_painting(&page())) throw pos::platform::PrintError("cannot paint the picture");
  }
  void start_page() override {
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
  std::unique_ptr<PrintSurface> open_printer(const QString&) override {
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
  sale.totals.remaining = sale.totals.previous_debt + sale.totals.total - sale.totals.paid;
  return pos::printing::build_invoice_document(sale);
}

void BM_RollReceiptOnPainterSurface(benchmark::State& state) {
  const pos::printing::InvoiceDocument doc = arabic_receipt();
  PicturePrinters printers;
  for (auto _ : state) pos::printing::print_receipt(doc, printers);
}
BENCHMARK(BM_RollReceiptOnPainterSurface)->Unit(benchmark::kMillisecond);

// The floor: the texts the receipt draws, read once from a recording of it, drawn with one
// QPainter in fonts made beforehand.
void BM_RollReceiptBareQPainter(benchmark::State& state) {
  pos::platform::RecordingPrinters recorder({{"XP-80", kDpi}});
  pos::printing::print_receipt(arabic_receipt(), recorder);
  struct Text {
    QString text;
    QRectF rect;
    QFont* font;
    QTextOption option;
  };
  std::vector<std::unique_ptr<QFont>> fonts;
  std::vector<pos::platform::Font> font_keys;
  std::vector<Text> texts;
  for (const auto& call : recorder.opened()[0]->texts()) {
    size_t f = 0;
    while (f < font_keys.size() && !(font_keys[f] == call.font)) ++f;
    if (f == font_keys.size()) {
      font_keys.push_back(call.font);
      fonts.push_back(std::make_unique<QFont>(PainterSurface::make_qfont(call.font)));
    }
    const bool rtl = call.flags & pos::platform::kTextRtlReading;
    QTextOption option((call.flags & pos::platform::kTextCenter) ? Qt::AlignHCenter
                       : rtl                                     ? Qt::AlignRight
                                                                 : Qt::AlignLeft);
    option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    texts.push_back({call.text,
                     QRectF(call.rect.left, call.rect.top, call.rect.width(), call.rect.height()),
                     fonts[f].get(), option});
  }
  for (auto _ : state) {
    QPainter painter(&page());
    painter.setBackgroundMode(Qt::OpaqueMode);
    for (const Text& t : texts) {
      painter.setFont(*t.font);
      painter.drawText(t.rect, t.text, t.option);
    }
  }
  state.counters["texts"] = static_cast<double>(texts.size());
}
BENCHMARK(BM_RollReceiptBareQPainter)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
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
