// Values inside the lines of printed documents keep their own order whatever the document's
// direction, English and French documents read left to right, and every line reads in the
// document's language: real PDFs read back.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "core/translator.h"
#include "file_pdf_printer.h"
#include "platform/logic/print_pdf.h"
#include "printing/logic/receipt_printer.h"
#include "printing_fixture.h"

namespace pos::test {
namespace {

QString pdf_text(const QString& path) {
  QProcess p;
  p.start("pdftotext", {"-enc", "UTF-8", path, "-"});
  EXPECT_TRUE(p.waitForFinished(30000));
  QString text = QString::fromUtf8(p.readAllStandardOutput());
  // Invisible direction marks say nothing about the order of what is drawn.
  text.remove(
      QRegularExpression(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-"
                                        "\\x{2069}]")));
  return text;
}

class PdfPrinter : public platform::PrinterSystem {
 public:
  QStringList printer_names() override { return {"Microsoft Print to PDF"}; }
  QString default_printer() override { return "Microsoft Print to PDF"; }
  std::unique_ptr<platform::PrintSurface> open_printer(const QString&, platform::Paper) override {
    return std::make_unique<platform::PdfSurface>();
  }
};

class DocumentBidiTest : public PrintingTest {
 protected:
  void SetUp() override {
    PrintingTest::SetUp();
    register_print_fonts();
    set_setting("store_name", "متجر الأمل");
    set_setting("store_phone", "0555 12 34 56");
    set_setting("commercial_register_no", "16/00-1234567B21");
    set_setting("store_address", "12 rue Didouche, Alger");
  }
  QString formal_invoice_text(const char* lang) {
    set_language(lang);
    printing::InvoiceSale sale;
    sale.id = "4021";
    sale.date = "2025-03-14 10:20:00";
    sale.customer.name = "Société Benali";
    sale.customer.address = "12 rue Didouche, Alger";
    sale.customer.rc = "16/00-1234567B21";
    sale.payment_label = "Espèces";
    sale.lines.push_back({QStringLiteral("Thé vert"), 2, 150, 300, {}});
    sale.totals.total = 300;
    const QString path = dir_->file(QStringLiteral("invoice_%1.pdf").arg(lang));
    PdfPrinter printer;
    printing::export_formal_invoice_pdf(printing::build_invoice_document(sale), path, printer);
    return pdf_text(path);
  }
};

TEST_F(DocumentBidiTest, ArabicInvoiceKeepsRegisterNumbersAndAddressesInOrder) {
  const QString text = formal_invoice_text("ar");
  for (const char* value : {"16/00-1234567B21", "12 rue Didouche"}) {
    EXPECT_TRUE(text.contains(QString::fromUtf8(value))) << value << "\n" << text.toStdString();
  }
}

TEST_F(DocumentBidiTest, FrenchAndEnglishInvoicesReadLeftToRight) {
  const std::pair<const char*, const char*> dates[] = {{"fr", "Date : 2025-03-14 10:20:00"},
                                                       {"en", "Date: 2025-03-14 10:20:00"}};
  for (const auto& [lang, date] : dates) {
    const QString text = formal_invoice_text(lang);
    EXPECT_TRUE(text.contains(QString::fromUtf8(date))) << lang << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("16/00-1234567B21"))) << lang;
  }
}

// The opening debt has no date: the statement prints it under the label the details window's
// table gives it, in the document's language, and the dated rows under their dates.
TEST_F(DocumentBidiTest, StatementNamesTheOpeningDebtInItsLanguage) {
  const printing::CustomerStatement statement{
      "Karim",
      "",
      450,
      {{"", "250.00", "", "250.00", true}, {"2025-01-05 10:00:00", "300.00", "100.00", "450.00"}}};
  for (const char* lang : {"ar", "en", "fr"}) {
    SCOPED_TRACE(lang);
    set_language(lang);
    const QString path = dir_->file(QStringLiteral("statement_%1.pdf").arg(lang));
    FilePdfPrinter printer(path, 300);
    printing::print_customer_statement(statement, printer);
    // Arabic comes back in its shaped forms: compared by letters.
    const QString text = pdf_text(path).normalized(QString::NormalizationForm_KC);
    const QString label = _("crm_opening_debt_row");
    ASSERT_FALSE(label.startsWith("crm_"));
    const qsizetype at = text.indexOf(label);
    EXPECT_GE(at, 0) << label.toStdString() << "\n" << text.toStdString();
    EXPECT_LT(at, text.indexOf("2025-01-05")) << text.toStdString();
  }
}

// A name from another computer may carry direction marks of its own (U+202E turns what follows
// it): every document fences it, as the receipt does, so they end with the name; a plain name
// stays as it is in a left-to-right document.
TEST_F(DocumentBidiTest, ANameWithDirectionMarksIsFencedInTheStatement) {
  const QString fenced = QString::fromUtf8("Karim\u202E 12");
  const QString fsi(QChar(0x2068)), pdi(QChar(0x2069));
  struct Case {
    const char* lang;
    QString name;
    QString shown;
  };
  const Case cases[] = {
      {"ar", fenced, fsi + fenced + pdi},
      {"en", fenced, fsi + fenced + pdi},
      {"fr", fenced, fsi + fenced + pdi},
      {"en", "Karim", "Karim"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    set_language(c.lang);
    const printing::CustomerStatement statement{c.name, "0550", 0, {}};
    QStringList texts;
    for (const printing::StatementLine& line : printing::statement_lines(statement))
      texts << line.text;
    EXPECT_TRUE(texts.contains(_("crm_statement_customer_line", {c.shown})))
        << texts.join('\n').toStdString();
  }
}

}  // namespace
}  // namespace pos::test
