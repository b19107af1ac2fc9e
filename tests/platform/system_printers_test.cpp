// The machine's printers as the program sees them: the installed ones from the system's lists,
// the built-in PDF writer after them, and every document refusing cleanly when there is none.
// Tests see a computer without printers unless they put their own in; with_default_printer.sh
// runs these again beside a print scheduler whose printers write to files: its default one, and
// a roll printer that offers A4 too.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QStandardPaths>
#include <QThread>
#include <functional>
#include <optional>

#include "core/colon_label.h"
#include "core/db.h"
#include "core/translator.h"
#include "platform/logic/print_pdf.h"
#include "platform/print_printers.h"
#include "printing/logic/receipt_printer.h"
#include "support/language_guard.h"
#include "support/temp_program_dir.h"

namespace pos::test {
namespace {

using platform::PrintError;

// The machine's own printers for the length of a scope, in place of the tests' ones.
class MachinePrinters {
 public:
  MachinePrinters() : tests_(platform::system_printers()) {
    platform::set_system_printers_for_tests(nullptr);
  }
  ~MachinePrinters() { platform::set_system_printers_for_tests(&tests_); }

 private:
  platform::PrinterSystem& tests_;
};

TEST(SystemPrinters, TestsSeeAComputerWithoutPrinters) {
  platform::PrinterSystem& printers = platform::system_printers();
  EXPECT_EQ(printers.printer_names(), QStringList{platform::kBuiltInPdfPrinter});
  EXPECT_THROW(printers.default_printer(), platform::NoDefaultPrinter);
  EXPECT_THROW(printers.open_printer("Desk", platform::Paper::Roll), platform::PrinterNotFound);
}

// Only read: the list and the default are the system's, the PDF printer after them. Beside the
// scheduler of with_default_printer.sh the default is the one it made.
TEST(SystemPrinters, TheMachinesOwnListEndsWithThePdfPrinterAndHoldsItsDefault) {
  QStringList names;
  QString default_name;
  {
    const MachinePrinters machine;
    names = platform::system_printers().printer_names();
    try {
      default_name = platform::system_printers().default_printer();
    } catch (const platform::NoDefaultPrinter&) {
    }
  }
  ASSERT_FALSE(names.isEmpty());
  EXPECT_EQ(names.last(), platform::kBuiltInPdfPrinter);
  if (!default_name.isEmpty()) {
    EXPECT_TRUE(names.contains(default_name));
  }
  const QString expected = qEnvironmentVariable("POS_TEST_DEFAULT_PRINTER");
  if (!expected.isEmpty()) {
    EXPECT_EQ(default_name, expected);
  }
}

// A job the roll printer of with_default_printer.sh received: its first page's size in points
// and the words on its pages, as poppler reads them (a word past the page's edge is not there).
struct ReceivedJob {
  QSizeF page;
  QString text;
};

QString run_tool(const QString& tool, const QStringList& args) {
  QProcess p;
  p.start(tool, args);
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The roll printer's folder, one file per job; each job is looked for among the files that were
// not there before it.
class RollPrinter {
 public:
  RollPrinter(QString name, QString folder) : name_(std::move(name)), folder_(std::move(folder)) {
    seen_ = jobs();
  }
  const QString& name() const { return name_; }

  // The next job that arrives, or none within 30 s.
  std::optional<ReceivedJob> next_job() {
    for (int i = 0; i < 300; ++i) {
      for (const QString& file : jobs()) {
        if (seen_.contains(file)) continue;
        seen_ << file;
        const QString path = QDir(folder_).filePath(file);
        static const QRegularExpression size(
            QStringLiteral(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)"));
        const auto m = size.match(run_tool(QStringLiteral("pdfinfo"), {path}));
        if (!m.hasMatch()) return std::nullopt;
        return ReceivedJob{
            QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()),
            run_tool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).simplified()};
      }
      QThread::msleep(100);
    }
    return std::nullopt;
  }

 private:
  QStringList jobs() const {
    return QDir(folder_).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
  }

  QString name_;
  QString folder_;
  QStringList seen_;
};

// A shop's roll printer whose driver offers A4 as well. Each document comes out on the paper it
// is drawn for: the receipt on the driver's own page, the roll, never in a strip at an A4 page's
// corner, and so the customer statement; the formal invoice and the delivery note on A4 with every
// column, never cut at the roll's edge. Read back from what the printer's device received, beside
// with_default_printer.sh's scheduler, which makes such a printer.
TEST(SystemPrinters, EachDocumentComesOutOnItsOwnPaperOnTheRollPrinter) {
  const QString roll = qEnvironmentVariable("POS_TEST_ROLL_PRINTER");
  const QString folder = qEnvironmentVariable("POS_TEST_ROLL_PRINTED");
  if (roll.isEmpty() || folder.isEmpty())
    GTEST_SKIP() << "needs the roll printer of with_default_printer.sh's scheduler";
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
    GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  TempProgramDir dir;
  const LanguageGuard french(QStringLiteral("fr"));
  set_setting(QStringLiteral("printer_name"), roll);
  const printing::InvoiceDocument doc =
      printing::build_invoice_document({.id = "7",
                                        .date = "2025-03-14 10:20:00",
                                        .customer = {.name = "Karim", .rc = "16/00-1234567B21"},
                                        .lines = {{"Tea", 7, 250, 1750, {}}},
                                        .totals = {.total = 1750, .paid = 1750}});
  const printing::InvoiceLine& line = doc.lines.front();
  // The customer's register number, in the far half of the customer box.
  const QString rc =
      colon_line(_(QStringLiteral("inv_rc_label")), QStringLiteral("16/00-1234567B21"));

  // Sizes in points: 80 x 200 mm is the roll driver's default page, A4 595 x 842.
  const QSizeF roll_page(226.77, 566.93);
  const QSizeF a4(595.28, 841.89);
  struct Case {
    const char* document;
    std::function<void(platform::PrinterSystem&)> print;
    QSizeF page;
    QStringList words;
  };
  const Case cases[] = {
      {"receipt",
       [&](platform::PrinterSystem& p) { printing::print_receipt(doc, p); },
       roll_page,
       {line.name, line.line_total_text()}},
      // Its driver's own page is the roll: the statement stays a roll document there.
      {"customer statement",
       [&](platform::PrinterSystem& p) {
         printing::print_customer_statement(
             {"Karim", "0555", 750, {{"2025-03-14", "1,000.00", "250.00", "750.00"}}}, p);
       },
       roll_page,
       {QStringLiteral("Karim"), QStringLiteral("750.00")}},
      {"formal invoice",
       [&](platform::PrinterSystem& p) { printing::print_formal_invoice(doc, {}, {}, p); },
       a4,
       {_(QStringLiteral("inv_col_index")), _(QStringLiteral("inv_col_designation")),
        _(QStringLiteral("inv_col_qty")), _(QStringLiteral("inv_col_unit")),
        _(QStringLiteral("inv_col_unit_price")), _(QStringLiteral("inv_col_total")), line.name,
        line.unit_text(), line.unit_price_text(), line.line_total_text(), "2025-03-14", rc}},
      {"delivery note",
       [&](platform::PrinterSystem& p) { printing::print_delivery_receipt(doc, p); },
       a4,
       {_(QStringLiteral("delivery_receipt_title")), _(QStringLiteral("quantity")),
        _(QStringLiteral("product")), line.name, line.quantity_text()}},
  };
  RollPrinter printer(roll, folder);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    {
      const MachinePrinters machine;
      c.print(platform::system_printers());
    }
    const std::optional<ReceivedJob> job = printer.next_job();
    ASSERT_TRUE(job) << "the roll printer received no whole document";
    EXPECT_NEAR(job->page.width(), c.page.width(), 1.0);
    EXPECT_NEAR(job->page.height(), c.page.height(), 1.0);
    for (const QString& word : c.words)
      EXPECT_TRUE(job->text.contains(word))
          << word.toStdString() << " is not on the page: " << job->text.toStdString();
  }
}

// A PDF file's pages as poppler reads them: their number, the first one's size and where its
// words end, in millimetres, and its text.
struct PdfPages {
  int count = 0;
  QSizeF page;
  double lowest_word = 0;     // the foot of the lowest word
  double rightmost_word = 0;  // the right end of the word furthest right
  QString text;
};

std::optional<PdfPages> read_pdf(const QString& path) {
  constexpr double kMmPerPt = 25.4 / 72;
  const QString info = run_tool(QStringLiteral("pdfinfo"), {path});
  static const QRegularExpression pages(QStringLiteral(R"(Pages:\s+(\d+))"));
  static const QRegularExpression size(QStringLiteral(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)"));
  const auto p = pages.match(info);
  const auto m = size.match(info);
  if (!p.hasMatch() || !m.hasMatch()) return std::nullopt;
  PdfPages out;
  out.count = p.captured(1).toInt();
  out.page = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) * kMmPerPt;
  static const QRegularExpression word(
      QStringLiteral(R"re(<word xMin="[\d.]+" yMin="[\d.]+" xMax="([\d.]+)" yMax="([\d.]+)">)re"));
  const QString boxes =
      run_tool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-l"),
                                             QStringLiteral("1"), path, QStringLiteral("-")});
  for (auto it = word.globalMatch(boxes); it.hasNext();) {
    const auto w = it.next();
    out.rightmost_word = std::max(out.rightmost_word, w.captured(1).toDouble() * kMmPerPt);
    out.lowest_word = std::max(out.lowest_word, w.captured(2).toDouble() * kMmPerPt);
  }
  out.text = run_tool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).simplified();
  return out;
}

// The built-in PDF printer of a computer without printers writes a roll document as the roll
// printer gets it: on one page the roll's width and as long as the document, never in a strip
// at an A4 page's corner nor cut on to a second sheet.
TEST(SystemPrinters, ThePdfPrinterWritesARollDocumentOnItsOwnPaper) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
    GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
  TempProgramDir dir;
  const LanguageGuard french(QStringLiteral("fr"));
  set_setting(QStringLiteral("store_name"), QStringLiteral("Épicerie Benali"));
  platform::SystemPrinters none({[] { return QStringList{}; }, [] { return QString(); }});
  const QString pdf = QString::fromLatin1(platform::kBuiltInPdfPrinter);
  const auto receipt_of = [](int lines) {
    printing::InvoiceSale sale{
        .id = "7", .date = "2025-03-14 10:20:00", .customer = {.name = "Karim"}};
    for (int i = 1; i <= lines; ++i) {
      sale.lines.push_back({QStringLiteral("Article %1").arg(i), 1, 250, 250, {}});
      sale.totals.total += 250;
    }
    sale.totals.paid = sale.totals.total;
    return printing::build_invoice_document(sale);
  };
  const printing::InvoiceDocument short_receipt = receipt_of(1);
  const printing::InvoiceDocument long_receipt = receipt_of(60);
  struct Case {
    const char* document;
    const char* paper;
    std::function<void(const QString&)> print;
    double width;
    double longer_than;  // mm
    QString last_words;
  };
  const Case cases[] = {
      {"a receipt of one line", "80mm",
       [&](const QString& file) {
         printing::print_receipt(short_receipt, none, {pdf, file});
       },
       80, 60, QStringLiteral("Article 1")},
      {"a receipt of sixty lines", "58mm",
       [&](const QString& file) {
         printing::print_receipt(long_receipt, none, {pdf, file});
       },
       58, 297, QStringLiteral("Article 60")},
      {"the test page", "58mm",
       [&](const QString& file) { printing::print_test_page(pdf, "58mm", none, file); }, 58, 20,
       QStringLiteral("Épicerie Benali")},
      {"a customer statement", "80mm",
       [&](const QString& file) {
         printing::print_customer_statement(
             {"Karim", "0555", 750, {{"2025-03-14", "1,000.00", "250.00", "750.00"}}}, none,
             {pdf, file});
       },
       80, 40, QStringLiteral("750.00")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    set_setting(QStringLiteral("paper_size"), QString::fromLatin1(c.paper));
    const QString file = dir.file(QString::fromLatin1(c.document) + ".pdf");
    c.print(file);
    // A copy for looking at the pages when POS_PRINT_PDF_DIR names a folder.
    if (const QString keep = qEnvironmentVariable("POS_PRINT_PDF_DIR"); !keep.isEmpty()) {
      QFile::remove(QDir(keep).filePath(QFileInfo(file).fileName()));
      QFile::copy(file, QDir(keep).filePath(QFileInfo(file).fileName()));
    }
    const std::optional<PdfPages> got = read_pdf(file);
    ASSERT_TRUE(got) << "no PDF file was written";
    EXPECT_EQ(got->count, 1);
    EXPECT_NEAR(got->page.width(), c.width, 0.5);
    EXPECT_GT(got->page.height(), c.longer_than);
    // The page ends a few millimetres below the last line, which is on it.
    EXPECT_LE(got->lowest_word, got->page.height());
    EXPECT_GT(got->lowest_word, got->page.height() - 15);
    EXPECT_LE(got->rightmost_word, got->page.width());
    EXPECT_TRUE(got->text.contains(c.last_words)) << got->text.toStdString();
  }
}

TEST(SystemPrinters, ListDefaultAndOpeningComeFromTheInjectedQueries) {
  platform::SystemPrinters none({[] { return QStringList{}; }, [] { return QString(); }});
  EXPECT_EQ(none.printer_names(), QStringList{platform::kBuiltInPdfPrinter});
  EXPECT_THROW(none.default_printer(), PrintError);
  try {
    none.open_printer("XP-80", platform::Paper::Roll);
    FAIL() << "no error";
  } catch (const PrintError& e) {
    EXPECT_STREQ(e.what(), "Printer not found: XP-80");
  }
  platform::SystemPrinters some({[] { return QStringList{"Office"}; }, [] { return "Office"; }});
  EXPECT_EQ(some.default_printer(), "Office");
  EXPECT_EQ(some.printer_names(), (QStringList{"Office", platform::kBuiltInPdfPrinter}));
  // Listed but not really installed: the job cannot start, and says so.
  auto office = some.open_printer("Office", platform::Paper::A4);
  EXPECT_THROW(office->start_doc("Invoice #1"), PrintError);
  EXPECT_NE(dynamic_cast<platform::PdfSurface*>(
                some.open_printer(platform::kBuiltInPdfPrinter, platform::Paper::Roll).get()),
            nullptr);
}

TEST(SystemPrinters, NoPrinterAtAllFailsEveryDocumentCleanly) {
  TempProgramDir dir;
  // A machine without printers: every document reports an error the screen can show.
  platform::SystemPrinters none({[] { return QStringList{}; }, [] { return QString(); }});
  const printing::InvoiceDocument m = printing::build_invoice_document(
      {.id = "1", .customer = {.name = "Client"}, .lines = {{"Tea", 1, 2, 2, {}}}});
  EXPECT_THROW(printing::print_receipt(m, none), PrintError);
  EXPECT_THROW(printing::print_delivery_receipt(m, none), PrintError);
  EXPECT_THROW(printing::print_formal_invoice(m, "", "", none), PrintError);
  set_setting(QStringLiteral("printer_name"), QString());
  EXPECT_THROW(printing::print_receipt(m, none), PrintError);
  EXPECT_THROW(printing::print_customer_statement("a", "", 0, {}, none), PrintError);
}

}  // namespace
}  // namespace pos::test
