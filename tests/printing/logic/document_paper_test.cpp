// Every paper document asks its printer for the paper it is drawn for: the roll documents the
// printer's own page, the A4 documents an A4 sheet, whichever printer they go to.
#include <functional>

#include "printing/logic/invoice_document.h"
#include "printing/logic/receipt_printer.h"
#include "printing_fixture.h"

namespace pos::test {
namespace {

using platform::Paper;

class DocumentPaper : public PrintingTest {};

TEST_F(DocumentPaper, EachDocumentAsksForThePaperItIsDrawnFor) {
  const printing::InvoiceDocument doc = printing::build_invoice_document(
      {.id = "7", .customer = {.name = "Karim"}, .lines = {{"Tea", 1, 2, 2, {}}}});
  struct Case {
    const char* document;
    std::function<void(platform::PrinterSystem&)> print;
    Paper paper;
  };
  const Case cases[] = {
      {"receipt", [&](auto& p) { printing::print_receipt(doc, p); }, Paper::Roll},
      {"customer statement",
       [](auto& p) { printing::print_customer_statement("Karim", "", 12, {}, p); }, Paper::Roll},
      {"shortage list",
       [](auto& p) {
         printing::print_materials_requirements("Bread", 5, {{"Flour", 4, 1, 3}}, p);
       },
       Paper::Roll},
      {"test page", [](auto& p) { printing::print_test_page("XP-80", "80mm", p); }, Paper::Roll},
      {"delivery note", [&](auto& p) { printing::print_delivery_receipt(doc, p); }, Paper::A4},
      {"formal invoice", [&](auto& p) { printing::print_formal_invoice(doc, {}, {}, p); },
       Paper::A4},
      {"formal invoice as a PDF file",
       [&](auto& p) { printing::export_formal_invoice_pdf(doc, dir_->file("invoice.pdf"), p); },
       Paper::A4},
  };
  // The shop's one printer is its roll printer, whose own page is the roll.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    platform::RecordingPrinters printers({{"XP-80", 203}, {"Microsoft Print to PDF", 300}},
                                         "XP-80");
    c.print(printers);
    ASSERT_EQ(printers.opened_papers().size(), 1u);
    EXPECT_EQ(printers.opened_papers().front(), c.paper);
  }
}

// Sent to the built-in PDF printer, every document goes into the file its target names, on the
// paper it is drawn for, and nothing opens another printer.
TEST_F(DocumentPaper, EachDocumentOnThePdfPrinterGoesIntoItsFileOnItsOwnPaper) {
  const printing::InvoiceDocument doc = printing::build_invoice_document(
      {.id = "7", .customer = {.name = "Karim"}, .lines = {{"Tea", 1, 2, 2, {}}}});
  const QString pdf = QString::fromLatin1(platform::kBuiltInPdfPrinter);
  const QString file = dir_->file("out.pdf");
  const printing::PrintTarget target{pdf, file};
  struct Case {
    const char* document;
    std::function<void(platform::PrinterSystem&)> print;
    Paper paper;
  };
  const Case cases[] = {
      {"receipt", [&](auto& p) { printing::print_receipt(doc, p, target); }, Paper::Roll},
      {"customer statement",
       [&](auto& p) {
         printing::print_customer_statement({"Karim", "", 12, {}}, p, target);
       },
       Paper::Roll},
      {"shortage list",
       [&](auto& p) {
         printing::print_materials_requirements("Bread", 5, {{"Flour", 4, 1, 3}}, p, target);
       },
       Paper::Roll},
      {"test page", [&](auto& p) { printing::print_test_page(pdf, "58mm", p, file); }, Paper::Roll},
      {"delivery note", [&](auto& p) { printing::print_delivery_receipt(doc, p, target); },
       Paper::A4},
      {"formal invoice", [&](auto& p) { printing::print_formal_invoice(doc, pdf, file, p); },
       Paper::A4},
  };
  // Two copies on paper are one file: a second would only write over the first.
  set_setting("print_copies", "2");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    platform::RecordingPrinters printers({{"XP-80", 203}, {pdf, 300}}, "XP-80");
    c.print(printers);
    ASSERT_EQ(printers.opened_names(), std::vector<QString>{pdf});
    EXPECT_EQ(printers.opened_papers().front(), c.paper);
    const auto starts = printers.opened().front()->calls_of(platform::RecordedCall::Op::StartDoc);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts.front().output_path, file);
  }
}

}  // namespace
}  // namespace pos::test
