/*
 * Drives the OCR chain from a drawn invoice page to purchase lines, then checks its parts and
 * failures one by one. The page is turned grey, read into a word table, grouped into rows, parsed
 * into items and matched with products from a temporary database. Tests that need a working engine
 * skip themselves when it isn't built; the table parser and the refused-module cases run without
 * that check. The module folder comes from the POS_MODULE_DIR environment variable, which the last
 * test changes and puts back.
 */
#include "inventory/ocr/logic/ocr_engine.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>
#include <iostream>

#include "core/translator.h"
#include "inventory/ocr/logic/ocr_error.h"
#include "inventory/ocr/logic/ocr_image.h"
#include "inventory/ocr/logic/ocr_match.h"
#include "support/invoice_page.h"
#include "support/ocr_engine_built.h"
#include "support/temp_program_dir.h"

namespace pos::inventory::ocr {
namespace {

TEST(OcrEngine, ReadsADrawnInvoiceIntoItemsMatchedToProducts) {
  POS_SKIP_WITHOUT_OCR_ENGINE();
  test::TempProgramDir dir;
  {
    // Products are committed before this connection goes out of scope, because matching later
    // reads them through a second one.
    auto c = connect_db();
    int i = 0;
    for (const test::InvoiceRow& r : test::invoice_rows()) {
      c.execute(QStringLiteral("INSERT INTO products (barcode, name) VALUES (?, ?)"),
                {QStringLiteral("B%1").arg(++i), r.name});
    }
    // An extra candidate that no line may link to: each line below must carry a B barcode.
    c.execute(QStringLiteral("INSERT INTO products (barcode, name) VALUES ('X', 'Café moulu')"));
    c.commit();
  }
  OcrEngine engine;
  const WordTable words = engine.read_words(preprocess_for_ocr(test::draw_invoice_page()));
  const QStringList rows = group_words_into_rows(words);
  const QList<OcrItem> items = parse_ocr_text(rows.join(QLatin1Char('\n')), QStringLiteral("Unit"));
  // Fatal on purpose: the loop below indexes the lines by invoice row, so a lost or extra item has
  // to end the test first.
  ASSERT_EQ(items.size(), static_cast<qsizetype>(test::invoice_rows().size()))
      << rows.join(" / ").toStdString();

  auto c = connect_db();
  const OcrMatchResult r = match_ocr_items(items, load_ocr_candidates(c), QStringLiteral("Unit"));
  // The count is written out, so a change to the rows of invoice_rows() must change it too.
  EXPECT_EQ(r.matched, 4) << rows.join(" / ").toStdString();
  for (size_t i = 0; i < test::invoice_rows().size(); ++i) {
    const test::InvoiceRow& row = test::invoice_rows()[i];
    const PurchaseLine& line = r.lines[static_cast<qsizetype>(i)];
    EXPECT_EQ(line.name, row.name);
    // Seeding numbers the barcodes from 1 and this loop counts from 0, so row 0 belongs to B1.
    EXPECT_EQ(line.barcode, QStringLiteral("B%1").arg(i + 1));
    EXPECT_EQ(line.qty, row.quantity);
    EXPECT_EQ(line.cost, row.unit_price);
    EXPECT_EQ(line.total, row.quantity * row.unit_price);
  }
}

TEST(OcrEngine, AMissingLanguageNamesItsPackage) {
  POS_SKIP_WITHOUT_OCR_ENGINE();
  try {
    // The constructor itself must throw, before any picture is read. One language of the pair is
    // present, so the message has to name the one that isn't.
    OcrEngine engine({}, QStringLiteral("eng+zzz"));
    ADD_FAILURE() << "no error";
  } catch (const OcrError& e) {
    EXPECT_TRUE(e.text().contains(QStringLiteral("tesseract-ocr-zzz"))) << e.text().toStdString();
  }
}

TEST(OcrEngine, AStopAskedForEndsTheRun) {
  POS_SKIP_WITHOUT_OCR_ENGINE();
  OcrEngine engine({}, QStringLiteral("eng"));
  const QImage grey = preprocess_for_ocr(test::draw_invoice_page());
  // The callback asks for a stop the first time it is consulted. The run must then end with its
  // own exception type, not with a partial word table.
  EXPECT_THROW(engine.read_words(grey, [] { return true; }), OcrCancelled);
}

TEST(OcrTsv, ColumnsFromTheEnginesTable) {
  // Six lines give three entries: the heading and the broken line are dropped, while the page row
  // stays with an empty text and a confidence of -1.
  const WordTable t =
      parse_tsv_words(QStringLiteral("level\tpage_num\tblock_num\tpar_num\tline_num\tword_"
                                     "num\tleft\ttop\twidth\theight\tconf\ttext\n"
                                     "1\t1\t0\t0\t0\t0\t0\t0\t1800\t900\t-1\t\n"
                                     "5\t1\t1\t1\t1\t1\t120\t340\t90\t40\t95.5\tسكر\n"
                                     "5\t1\t1\t1\t1\t2\t900\t338\t20\t40\t91\t2\n"
                                     "broken line\n"));
  ASSERT_EQ(t.text.size(), 3u);
  EXPECT_EQ(t.text[0], QString());
  EXPECT_EQ(t.conf[0], QStringLiteral("-1"));
  EXPECT_EQ(t.text[1], QStringLiteral("سكر"));
  EXPECT_EQ(t.left[1], 120);
  EXPECT_EQ(t.top[2], 338);
  EXPECT_EQ(t.height[2], 40);
  // Tops of 340 and 338 are close enough for one row, and the page entry with its empty text adds
  // no word or blank.
  EXPECT_EQ(group_words_into_rows(t), QStringList{QStringLiteral("سكر 2")});
}

// A module that is missing, or built for another interface (a newer one, or one from before the
// handshake), is refused with the translated reason the page shows; none of its calls is made
// (those of the stale modules end the process). Each case runs in a fresh process: a module
// once loaded stays loaded.
TEST(OcrEngine, AMissingOrStaleModuleIsATranslatedErrorAndNeverACall) {
  // This style starts the test binary again for each EXPECT_EXIT instead of just forking. The
  // child runs the test body up to its own case, so it also sets POS_MODULE_DIR for itself.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  QTemporaryDir empty;
  struct Case {
    const char* label;
    QString folder;
  };
  const Case cases[] = {
      {"no module", empty.path()},
      {"built for the next interface", QStringLiteral(POS_TEST_STALE_MODULES_DIR "/other_version")},
      {"built before the handshake", QStringLiteral(POS_TEST_STALE_MODULES_DIR "/no_version")},
  };
  const QByteArray kept = qgetenv("POS_MODULE_DIR");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    qputenv("POS_MODULE_DIR", QFile::encodeName(c.folder));
    EXPECT_EXIT(
        {
          const QString reason = _(QStringLiteral("inv_ocr_module_missing"), {QString()});
          for (int attempt = 0; attempt < 2; ++attempt) {
            try {
              OcrEngine engine;
              // The exit code tells the outcomes apart: 2 means an engine was created, 1 a wrong
              // or untranslated message, 0 the expected refusal twice over.
              std::_Exit(2);
            } catch (const OcrError& e) {
              // EXPECT_EXIT matches its pattern against the child's error stream, so the message
              // must be printed for the module name to be found.
              std::cerr << e.what() << std::endl;
              if (reason == QLatin1String("inv_ocr_module_missing") || !e.text().startsWith(reason))
                std::_Exit(1);
            }
          }
          std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "pos_ocr_engine");
  }
  qputenv("POS_MODULE_DIR", kept);
}

}  // namespace
}  // namespace pos::inventory::ocr
