// An invoice photo through the whole import chain (decoding, preparing, the engine, rows, items,
// and matching against 10,000 products), against the bare engine call (set-up, image,
// recognition, word table) on the same prepared picture, in the same run. The chain's figure
// over the bare one is the cost of the program's own work around the engine; target under 1.3x.

#include <benchmark/benchmark.h>
#include <tesseract/baseapi.h>

#include <QGuiApplication>
#include <QImage>
#include <memory>

#include "core/db.h"
#include "inventory/ocr/logic/ocr_engine.h"
#include "inventory/ocr/logic/ocr_image.h"
#include "inventory/ocr/logic/ocr_match.h"
#include "support/invoice_page.h"
#include "support/temp_program_dir.h"

namespace {

namespace ocr = pos::inventory::ocr;

constexpr int kProducts = 10000;

const QStringList kWords = {
    QStringLiteral("زيت"),    QStringLiteral("حليب"),    QStringLiteral("أرز"),
    QStringLiteral("Farine"), QStringLiteral("Huile"),   QStringLiteral("Savon"),
    QStringLiteral("Café"),   QStringLiteral("Biscuit"), QStringLiteral("عصير")};

void fill_shop() {
  auto conn = pos::connect_db();
  int i = 0;
  for (const pos::test::InvoiceRow& r : pos::test::invoice_rows()) {
    conn.execute("INSERT INTO products (barcode, name) VALUES (?, ?)",
                 {QStringLiteral("INV%1").arg(i++), r.name});
  }
  for (; i < kProducts; ++i) {
    const QString name = kWords[i % kWords.size()] + QLatin1Char(' ') +
                         kWords[(i / 7) % kWords.size()] + QStringLiteral(" %1").arg(i);
    conn.execute("INSERT INTO products (barcode, name) VALUES (?, ?)",
                 {QStringLiteral("P%1").arg(i), name});
  }
  conn.commit();
}

struct Shop {
  pos::test::TempProgramDir dir;
  QString picture;
  Shop() {
    fill_shop();
    picture = dir.file(QStringLiteral("invoice.png"));
    pos::test::draw_invoice_page().save(picture);
  }
};

Shop& shop() {
  static Shop s;
  return s;
}

void BM_InvoiceChain(benchmark::State& state) {
  Shop& s = shop();
  for (auto _ : state) {
    const QImage grey = ocr::preprocess_for_ocr(ocr::read_invoice_image(s.picture));
    ocr::OcrEngine engine;
    const QStringList rows = ocr::group_words_into_rows(engine.read_words(grey));
    const auto items = ocr::parse_ocr_text(rows.join(QLatin1Char('\n')), QStringLiteral("Unit"));
    auto conn = pos::connect_db();
    const auto matched =
        ocr::match_ocr_items(items, ocr::load_ocr_candidates(conn), QStringLiteral("Unit"));
    if (matched.matched != 4) state.SkipWithError("the invoice was not read");
    benchmark::DoNotOptimize(matched.lines.size());
  }
}
BENCHMARK(BM_InvoiceChain)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_BareEngine(benchmark::State& state) {
  Shop& s = shop();
  const QImage grey = ocr::preprocess_for_ocr(ocr::read_invoice_image(s.picture));
  for (auto _ : state) {
    tesseract::TessBaseAPI api;
    api.Init(nullptr, ocr::kOcrLanguages);
    api.SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
    api.SetImage(grey.constBits(), grey.width(), grey.height(), 1,
                 static_cast<int>(grey.bytesPerLine()));
    api.SetSourceResolution(300);
    api.Recognize(nullptr);
    std::unique_ptr<char[]> tsv(api.GetTSVText(0));
    benchmark::DoNotOptimize(tsv.get());
    api.End();
  }
}
BENCHMARK(BM_BareEngine)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The matching alone: four invoice names against the whole catalogue.
void BM_MatchAgainstCatalogue(benchmark::State& state) {
  Shop& s = shop();
  (void)s;
  auto conn = pos::connect_db();
  const auto candidates = ocr::load_ocr_candidates(conn);
  QList<ocr::OcrItem> items;
  for (const auto& r : pos::test::invoice_rows())
    items << ocr::OcrItem{r.name, 1, QStringLiteral("Unit"), 1, 1};
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        ocr::match_ocr_items(items, candidates, QStringLiteral("Unit")).matched);
  }
}
BENCHMARK(BM_MatchAgainstCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace

// The invoice is drawn with the program's fonts, which need a GUI application.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("POS_MODULE_DIR"))
    qputenv("POS_MODULE_DIR", POS_BENCH_MODULE_DIR);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
