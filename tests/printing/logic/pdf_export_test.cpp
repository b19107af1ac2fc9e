// The formal invoice written as a real PDF file and read back with pdftotext; the printer list.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <optional>
#include <vector>

#include "core/format.h"
#include "core/number_to_words.h"
#include "core/translator.h"
#include "platform/logic/print_pdf.h"
#include "printing/logic/print_failure.h"
#include "printing/logic/receipt_printer.h"
#include "printing/logic/tax_breakdown.h"
#include "printing_fixture.h"

namespace pos::test {
namespace {

using platform::PrintError;

QString pdftotext(const QString& path) {
  QProcess p;
  p.start("pdftotext", {"-enc", "UTF-8", path, "-"});
  EXPECT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

QString squeeze(QString s) {
  s.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
  return s;
}

// The sale's documents with the settings as they are now.
printing::InvoiceDocument long_invoice() {
  printing::InvoiceSale sale{.id = "4021",
                             .date = "2025-03-14 10:20:00",
                             .customer = {.name = "Société Benali",
                                          .address = "12 rue Didouche, Alger",
                                          .nif = "000216001234567"},
                             .payment_label = "Espèces"};
  for (int i = 1; i <= 60; ++i) {
    const double price = 100.0 + i;
    const double qty = i % 3 + 1;
    sale.lines.push_back(
        {i == 7 ? QStringLiteral("Thé & Café") : QStringLiteral("Article %1").arg(i),
         qty,
         price,
         qty * price,
         {}});
    sale.totals.total += qty * price;
  }
  return printing::build_invoice_document(sale);
}

// The machine's PDF printer as the system lists it: the PDF writer under a "Print to PDF" name.
class PdfPrinters : public platform::PrinterSystem {
 public:
  QStringList printer_names() override { return {"Microsoft Print to PDF"}; }
  QString default_printer() override { return "Microsoft Print to PDF"; }
  std::unique_ptr<platform::PrintSurface> open_printer(const QString&, platform::Paper) override {
    return std::make_unique<platform::PdfSurface>();
  }
};

class PdfExportTest : public PrintingTest {
 protected:
  PdfPrinters pdf_printers_;
  void SetUp() override {
    PrintingTest::SetUp();
    register_print_fonts();
    set_setting("vat_percentage", "19");
    set_setting("stamp_duty_percentage", "1");
    set_setting("store_email", "contact@example.dz");
    set_setting("commercial_register_no", "16/00-1234567B21");
  }
  // Keeps a copy for looking at the pages when POS_PRINT_PDF_DIR names a folder.
  void keep(const QString& path, const QString& name) {
    const QString out = qEnvironmentVariable("POS_PRINT_PDF_DIR");
    if (out.isEmpty()) return;
    QFile::remove(QDir(out).filePath(name));
    QFile::copy(path, QDir(out).filePath(name));
  }
};

TEST_F(PdfExportTest, FrenchInvoiceOfSixtyLinesReadsBackItsTotalsAndWords) {
  set_language("fr");
  const printing::InvoiceDocument m = long_invoice();
  const QString path = dir_->file("invoice_fr.pdf");
  printing::export_formal_invoice_pdf(m, path, pdf_printers_);
  keep(path, "invoice_fr.pdf");
  ASSERT_TRUE(QFile::exists(path));
  const QString text = pdftotext(path);
  const QString flat = squeeze(text);

  EXPECT_GE(text.count(QLatin1Char('\f')), 2) << "one page only";
  const auto tax = m.tax;
  for (const QString& expected :
       {format_currency(tax.total_ht), format_currency(tax.vat_amount),
        format_currency(tax.timbre_amount), format_currency(tax.total_ttc), _("inv_vat") + " (19%)",
        _("inv_stamp") + " (1%)", squeeze(amount_to_words(tax.total_ttc, "fr")),
        QStringLiteral("Thé & Café"), QStringLiteral("Article 60"),
        QStringLiteral("Société Benali")})
    EXPECT_TRUE(flat.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
  // The totals stand on the last page, after the last row.
  const QString last_page = text.section(QLatin1Char('\f'), -2, -2);
  EXPECT_TRUE(squeeze(last_page).contains(format_currency(tax.total_ttc)));
}

TEST_F(PdfExportTest, ArabicInvoiceIsWrittenWithItsAmounts) {
  set_language("ar");
  const printing::InvoiceDocument m = long_invoice();
  const QString path = dir_->file("invoice_ar.pdf");
  printing::export_formal_invoice_pdf(m, path, pdf_printers_);
  keep(path, "invoice_ar.pdf");
  const QString text = pdftotext(path).normalized(QString::NormalizationForm_KC);
  EXPECT_GE(text.count(QLatin1Char('\f')), 2);
  const auto tax = m.tax;
  EXPECT_TRUE(text.contains(format_amount(tax.total_ttc))) << text.toStdString();
  // Arabic comes back in visual order: the store name's letters appear reversed.
  QString reversed = QStringLiteral("متجر الأمل");
  std::reverse(reversed.begin(), reversed.end());
  EXPECT_TRUE(text.contains(reversed) || text.contains(QStringLiteral("متجر الأمل")))
      << text.left(400).toStdString();
}

// The built-in PDF printer, as a computer without printers lists it, writes a roll document and
// an A4 one into the file their target names; both read back. Here its writer gives A4 sheets
// to both, as a PDF driver may.
TEST_F(PdfExportTest, TheBuiltInPdfPrinterWritesRollAndA4DocumentsIntoTheirFiles) {
  set_language("fr");
  set_setting("store_name", "Épicerie Benali");
  const QString pdf = QString::fromLatin1(platform::kBuiltInPdfPrinter);
  // As the program lists it on a computer without printers.
  class : public platform::PrinterSystem {
   public:
    QStringList printer_names() override { return {platform::kBuiltInPdfPrinter}; }
    QString default_printer() override { throw platform::NoDefaultPrinter(); }
    std::unique_ptr<platform::PrintSurface> open_printer(const QString& name,
                                                         platform::Paper) override {
      if (name != QLatin1String(platform::kBuiltInPdfPrinter))
        throw platform::PrinterNotFound(name);
      return std::make_unique<platform::PdfSurface>();
    }
  } none;
  const printing::InvoiceDocument doc = long_invoice();
  const QString receipt = dir_->file("receipt.pdf");
  printing::print_receipt(doc, none, {pdf, receipt});
  const QString note = dir_->file("note.pdf");
  printing::print_delivery_receipt(doc, none, {pdf, note});
  const QString test_page = dir_->file("test page.pdf");
  printing::print_test_page(pdf, "80mm", none, test_page);
  for (const auto& [path, expected] : {std::pair{receipt, QStringLiteral("Article 60")},
                                       std::pair{note, QStringLiteral("Thé & Café")},
                                       std::pair{test_page, QStringLiteral("Épicerie Benali")}}) {
    ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
    EXPECT_TRUE(squeeze(pdftotext(path)).contains(expected)) << path.toStdString();
  }
  // Sixty lines of a roll run on to a second A4 sheet instead of off the foot of the first.
  EXPECT_GE(pdftotext(receipt).count(QLatin1Char('\f')), 2);
  // Without a file the PDF printer has nowhere to write: nothing is left half-made.
  EXPECT_THROW(printing::print_receipt(doc, none, {pdf, {}}), PrintError);
}

// The sizes of a PDF file's pages in millimetres, as pdfinfo reads them.
std::vector<QSizeF> page_sizes_mm(const QString& path) {
  QProcess p;
  p.start("pdfinfo", {"-f", "1", "-l", "99", path});
  EXPECT_TRUE(p.waitForFinished(30000));
  static const QRegularExpression size(
      QStringLiteral(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts)"));
  std::vector<QSizeF> out;
  for (auto it = size.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();) {
    const auto m = it.next();
    out.push_back(QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) * (25.4 / 72));
  }
  return out;
}

// A roll written by the PDF writer is one page the width and length the document told, or, told
// nothing, a receipt's width down to what it drew; one longer than a PDF reader shows goes on in
// pieces, each holding its stretch of the roll.
TEST_F(PdfExportTest, ARollPageIsAsLongAsItsDocumentAndALongOneGoesOnInPieces) {
  const int dpi = 300;
  const auto px = [](double mm) { return static_cast<int>(mm * dpi / 25.4); };
  struct Case {
    const char* roll;
    std::optional<QSizeF> told;  // width and length, mm
    double text_at;              // mm down the roll
    std::vector<QSizeF> pages;
    int page_of_text;
  };
  const Case cases[] = {
      {"told", QSizeF(58, 120), 100, {{58, 120}}, 1},
      {"never told", std::nullopt, 40, {{80, 40 + 10 + 3}}, 1},
      {"longer than a page", QSizeF(80, 6200), 6100, {{80, 5000}, {80, 1200}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roll);
    const QString path = dir_->file(QString::fromLatin1(c.roll) + ".pdf");
    platform::PdfSurface roll(dpi, platform::Paper::Roll);
    EXPECT_EQ(roll.page_height(), 0);
    roll.start_doc("Roll", path);
    roll.start_page();
    roll.select_font({"Cairo", 40, 400});
    roll.draw_text("Top line", {px(3), px(3), px(50), px(13)}, 0);
    roll.draw_text("Last line", {px(3), px(c.text_at), px(50), px(c.text_at + 10)}, 0);
    if (c.told) roll.size_roll_page(c.told->width(), c.told->height());
    roll.end_page();
    roll.end_doc();
    const std::vector<QSizeF> pages = page_sizes_mm(path);
    ASSERT_EQ(pages.size(), c.pages.size());
    for (size_t i = 0; i < pages.size(); ++i) {
      EXPECT_NEAR(pages[i].width(), c.pages[i].width(), 0.5) << i;
      EXPECT_NEAR(pages[i].height(), c.pages[i].height(), 0.5) << i;
    }
    QProcess text;
    const QString page = QString::number(c.page_of_text);
    text.start("pdftotext", {"-f", page, "-l", page, path, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains("Last line"));
    EXPECT_TRUE(squeeze(pdftotext(path)).contains("Top line"));
  }
  // Drawn outside a page, or into a folder that takes no file, the roll is refused at once.
  platform::PdfSurface roll(dpi, platform::Paper::Roll);
  EXPECT_THROW(roll.start_doc("x", dir_->file("no/such/folder/x.pdf")), PrintError);
  roll.start_doc("x", dir_->file("abandoned roll.pdf"));
  EXPECT_THROW(roll.draw_text("a", {0, 0, 100, 100}, 0), PrintError);
  roll.start_page();
  roll.draw_text("a", {0, 0, 100, 100}, 0);
  roll.abort_doc();
  EXPECT_FALSE(QFile::exists(dir_->file("abandoned roll.pdf")));
}

TEST(PdfPrinterLookup, FirstNameWithThePhraseInAnyCase) {
  struct Case {
    std::vector<std::pair<QString, int>> printers;
    QString expected;
  };
  const Case cases[] = {
      {{{"Office Laser", 600}, {"microsoft PRINT TO pdf", 300}, {"Print to PDF (copy)", 300}},
       "microsoft PRINT TO pdf"},
      {{{"PDF", 300}, {"XP-80", 203}}, ""},
      {{}, ""},
  };
  for (const auto& c : cases) {
    platform::RecordingPrinters p(c.printers);
    EXPECT_EQ(printing::_find_pdf_printer(p), c.expected);
  }
}

TEST_F(PdfExportTest, NoPdfPrinterIsToldInTheInterfaceLanguage) {
  platform::RecordingPrinters p({{"PDF", 300}});
  const std::pair<const char*, const char*> cases[] = {
      {"en", "The printer \"Microsoft Print to PDF\" is not enabled on this computer."},
      {"fr", "L’imprimante « Microsoft Print to PDF » n’est pas activée sur cet ordinateur."},
      {"ar", "طابعة \"Microsoft Print to PDF\" غير مفعّلة على هذا الجهاز."}};
  for (const auto& [lang, lead] : cases) {
    set_language(lang);
    const QString path = dir_->file("none.pdf");
    try {
      printing::export_formal_invoice_pdf(long_invoice(), path, p);
      FAIL() << "no error";
    } catch (const printing::NoPdfPrinter& e) {
      EXPECT_TRUE(printing::export_failure_text(e).startsWith(QString::fromUtf8(lead)))
          << printing::export_failure_text(e).toStdString();
    }
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(p.opened().empty());
  }
}

TEST_F(PdfExportTest, PdfSurfaceNeedsAWritableFileAndRemovesAnAbandonedOne) {
  platform::PdfSurface pdf(300);
  EXPECT_EQ(pdf.dpi_x(), 300);
  EXPECT_THROW(pdf.start_doc("x"), PrintError);
  EXPECT_THROW(pdf.start_doc("x", dir_->file("no/such/folder/x.pdf")), PrintError);

  const QString path = dir_->file("abandoned.pdf");
  platform::PdfSurface half(300);
  half.start_doc("x", path);
  half.start_page();
  half.select_font({"Cairo", 40, 400});
  half.draw_text("a", {0, 0, 100, 100}, 0);
  half.abort_doc();
  EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
}  // namespace pos::test
