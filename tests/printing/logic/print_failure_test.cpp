// A failed print tells the cashier, in the interface language, which printer is missing and
// where it is chosen.
#include "printing/logic/print_failure.h"

#include "core/translator.h"
#include "platform/logic/print_surface.h"
#include "printing_fixture.h"

namespace pos::test {
namespace {

class PrintFailureTest : public PrintingTest {};

TEST_F(PrintFailureTest, NamesTheMissingPrinterAndTheSettingThatChoosesIt) {
  for (const char* lang : {"ar", "en", "fr"}) {
    SCOPED_TRACE(lang);
    set_language(lang);
    const QString missing = printing::print_failure_text(platform::PrinterNotFound("XP-80"));
    EXPECT_TRUE(missing.contains("XP-80"));
    EXPECT_TRUE(missing.contains(_("settings")));
    EXPECT_TRUE(missing.contains(_("select_printer")));
    EXPECT_FALSE(missing.contains("Printer not found"));
    const QString none = printing::print_failure_text(platform::NoDefaultPrinter());
    EXPECT_TRUE(none.contains(_("select_printer")));
    EXPECT_FALSE(none.contains("No default printer"));
    // Any other failure keeps its detail behind a translated lead.
    const QString other = printing::print_failure_text(platform::PrintError("paper jam"));
    EXPECT_EQ(other, _("print_failed", {"paper jam"}));
  }
  set_language("en");
  EXPECT_EQ(printing::print_failure_text(platform::PrinterNotFound("XP-80")),
            "The printer “XP-80” is not installed on this computer. Choose the invoice printer "
            "in Settings › Select Printer.");
}

}  // namespace
}  // namespace pos::test
