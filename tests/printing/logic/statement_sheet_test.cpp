// A customer statement sent to a printer whose own page is a sheet is an A4 document laid out
// across that sheet, not the roll's strip in its top corner; on a roll printer it stays a roll.
// Real PDFs read back with the place of every word.
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>

#include "file_pdf_printer.h"
#include "printing/logic/receipt_printer.h"
#include "printing_fixture.h"

namespace pos::test {
namespace {

using platform::Paper;

constexpr double kMmPerPt = 25.4 / 72;

struct PdfWord {
  QString text;
  double x0 = 0;  // mm from the page's left edge
  double x1 = 0;
  double y1 = 0;  // mm from the page's top
};

QString run_tool(const QString& tool, const QStringList& args) {
  QProcess p;
  p.start(tool, args);
  EXPECT_TRUE(p.waitForFinished(30000)) << tool.toStdString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

std::vector<PdfWord> words_of_page(const QString& path, int page) {
  const QString html = run_tool("pdftotext", {"-bbox", "-enc", "UTF-8", "-f", QString::number(page),
                                              "-l", QString::number(page), path, "-"});
  static const QRegularExpression word(QStringLiteral(
      R"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
  std::vector<PdfWord> out;
  for (auto it = word.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    out.push_back({m.captured(4), m.captured(1).toDouble() * kMmPerPt,
                   m.captured(2).toDouble() * kMmPerPt, m.captured(3).toDouble() * kMmPerPt});
  }
  return out;
}

int page_count(const QString& path) {
  static const QRegularExpression pages(QStringLiteral(R"(Pages:\s+(\d+))"));
  return pages.match(run_tool("pdfinfo", {path})).captured(1).toInt();
}

printing::CustomerStatement statement_of(int rows) {
  printing::CustomerStatement s{"Karim Benali", "0555", 750, {}};
  for (int i = 0; i < rows; ++i)
    s.rows.push_back({QStringLiteral("2025-03-%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0')),
                      "1,000.00", "250.00", "750.00"});
  return s;
}

class StatementSheetTest : public PrintingTest {
 protected:
  void SetUp() override {
    PrintingTest::SetUp();
    register_print_fonts();
    set_setting("store_name", "Epicerie Benali");
  }
};

TEST_F(StatementSheetTest, ASheetPrinterGetsAnA4DocumentARollPrinterItsRoll) {
  printers_->sheet_printers = {"A4 Laser"};
  printing::print_customer_statement(statement_of(1), *printers_, {"A4 Laser", {}});
  printing::print_customer_statement(statement_of(1), *printers_, {"XP-80", {}});
  // Without a printer named, the settings' one.
  set_setting("printer_name", "A4 Laser");
  printing::print_customer_statement(statement_of(1), *printers_);
  EXPECT_EQ(printers_->opened_papers(), (std::vector<Paper>{Paper::A4, Paper::Roll, Paper::A4}));
}

// Read back from the page: the store's name stands in the middle of the sheet, the lines run
// from the margin of the language's start side, and a long statement goes on to a second sheet
// with nothing below the foot's margin.
TEST_F(StatementSheetTest, OnASheetTheStatementSpansThePage) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
    GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  for (const char* lang : {"en", "ar"}) {
    SCOPED_TRACE(lang);
    set_language(lang);
    const QString path = dir_->file(QStringLiteral("statement_%1.pdf").arg(lang));
    FilePdfPrinter printer(path, 300, true);
    printing::print_customer_statement(statement_of(60), printer);
    EXPECT_GE(page_count(path), 2);
    const std::vector<PdfWord> words = words_of_page(path, 1);
    ASSERT_FALSE(words.empty());
    const auto store = std::find_if(words.begin(), words.end(),
                                    [](const PdfWord& w) { return w.text == "Epicerie"; });
    ASSERT_NE(store, words.end());
    // The title's words, on the line of its first.
    double title_x0 = store->x0;
    double title_x1 = store->x1;
    for (const PdfWord& w : words) {
      if (std::abs(w.y1 - store->y1) > 1) continue;
      title_x0 = std::min(title_x0, w.x0);
      title_x1 = std::max(title_x1, w.x1);
    }
    EXPECT_GT(title_x1 - title_x0, store->x1 - store->x0) << "the title is not on one line";
    EXPECT_NEAR((title_x0 + title_x1) / 2, 105, 5) << "the title is not in the middle of the sheet";
    double leftmost = 210;
    double rightmost = 0;
    double lowest = 0;
    for (const PdfWord& w : words) {
      leftmost = std::min(leftmost, w.x0);
      rightmost = std::max(rightmost, w.x1);
      lowest = std::max(lowest, w.y1);
    }
    if (QString::fromLatin1(lang) == "ar") {
      EXPECT_NEAR(rightmost, 195, 3) << "the lines do not start at the sheet's right margin";
    } else {
      EXPECT_NEAR(leftmost, 15, 3) << "the lines do not start at the sheet's left margin";
    }
    EXPECT_LT(lowest, 297 - 10) << "a line runs past the sheet's foot";
    EXPECT_GT(lowest, 297 - 40) << "the first sheet is not filled before the second";
  }
}

}  // namespace
}  // namespace pos::test
