// The machine's printers as the program sees them: the installed ones from the system's lists,
// the built-in PDF writer after them, and every document refusing cleanly when there is none.
// Tests see a computer without printers unless they put their own in; with_default_printer.sh
// runs these again beside a print scheduler whose printers write to files: its default one, and
// a roll printer that offers A4 too.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QThread>
#include <optional>

#include "core/db.h"
#include "platform/logic/print_pdf.h"
#include "platform/print_printers.h"
#include "printing/logic/receipt_printer.h"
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
  EXPECT_THROW(printers.open_printer("Desk"), platform::PrinterNotFound);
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

// The size of the first page of a whole PDF, in points, as pdfinfo reads it; none while the
// file is missing or not yet whole.
std::optional<QSizeF> pdf_page_size(const QString& path) {
  if (!QFile::exists(path)) return std::nullopt;
  QProcess p;
  p.start("pdfinfo", {path});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return std::nullopt;
  static const QRegularExpression size(QStringLiteral(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)"));
  const auto m = size.match(QString::fromUtf8(p.readAllStandardOutput()));
  if (!m.hasMatch()) return std::nullopt;
  return QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
}

// A shop's roll printer whose driver offers A4 as well gets its receipt on its own paper, the
// page its driver gives by default, never on an A4 page with the receipt in a strip at its
// corner. Read back from what the printer's device received, beside with_default_printer.sh's
// scheduler, which makes such a printer.
TEST(SystemPrinters, AReceiptComesOutOnTheRollPrintersOwnPaper) {
  const QString roll = qEnvironmentVariable("POS_TEST_ROLL_PRINTER");
  const QString printed = qEnvironmentVariable("POS_TEST_ROLL_PRINTED");
  if (roll.isEmpty() || printed.isEmpty())
    GTEST_SKIP() << "needs the roll printer of with_default_printer.sh's scheduler";
  TempProgramDir dir;
  set_setting(QStringLiteral("printer_name"), roll);
  const printing::InvoiceDocument m = printing::build_invoice_document(
      {.id = "7", .customer = {.name = "Client"}, .lines = {{"Tea", 1, 2, 2, {}}}});
  {
    const MachinePrinters machine;
    printing::print_receipt(m, platform::system_printers());
  }
  std::optional<QSizeF> page;
  for (int i = 0; i < 300 && !page; ++i) {
    page = pdf_page_size(printed);
    if (!page) QThread::msleep(100);
  }
  ASSERT_TRUE(page) << "the roll printer received no whole document";
  // 80 x 200 mm, the driver's default; A4 would be 595 x 842.
  EXPECT_NEAR(page->width(), 226.77, 1.0);
  EXPECT_NEAR(page->height(), 566.93, 1.0);
}

TEST(SystemPrinters, ListDefaultAndOpeningComeFromTheInjectedQueries) {
  platform::SystemPrinters none({[] { return QStringList{}; }, [] { return QString(); }});
  EXPECT_EQ(none.printer_names(), QStringList{platform::kBuiltInPdfPrinter});
  EXPECT_THROW(none.default_printer(), PrintError);
  try {
    none.open_printer("XP-80");
    FAIL() << "no error";
  } catch (const PrintError& e) {
    EXPECT_STREQ(e.what(), "Printer not found: XP-80");
  }
  platform::SystemPrinters some({[] { return QStringList{"Office"}; }, [] { return "Office"; }});
  EXPECT_EQ(some.default_printer(), "Office");
  EXPECT_EQ(some.printer_names(), (QStringList{"Office", platform::kBuiltInPdfPrinter}));
  // Listed but not really installed: the job cannot start, and says so.
  auto office = some.open_printer("Office");
  EXPECT_THROW(office->start_doc("Invoice #1"), PrintError);
  EXPECT_NE(
      dynamic_cast<platform::PdfSurface*>(some.open_printer(platform::kBuiltInPdfPrinter).get()),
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
