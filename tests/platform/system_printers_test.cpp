// The machine's printers as the program sees them: the installed ones from the system's lists,
// the built-in PDF writer after them, and every document refusing cleanly when there is none.
#include <gtest/gtest.h>

#include "core/db.h"
#include "platform/logic/print_pdf.h"
#include "platform/print_printers.h"
#include "printing/logic/receipt_printer.h"
#include "support/temp_program_dir.h"

namespace pos::test {
namespace {

using platform::PrintError;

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
