// A receipt printed to a real PDF file keeps its readable type size whatever the resolution of
// the printer: the words are read back from the file with pdftotext and measured in points.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <optional>

#include "core/translator.h"
#include "platform/logic/print_pdf.h"
#include "platform/printer_surface.h"
#include "printing/logic/receipt_printer.h"
#include "support/temp_program_dir.h"

namespace pos::test {
namespace {

// Sends every document of a surface to one file, as a printer's "print to file" does.
template <class Surface>
class ToFile : public Surface {
 public:
  template <class... Args>
  explicit ToFile(QString path, Args&&... args)
      : Surface(std::forward<Args>(args)...), path_(std::move(path)) {}
  void start_doc(const QString& doc_name, const QString&) override {
    Surface::start_doc(doc_name, path_);
  }

 private:
  QString path_;
};

// Every printer name opens the one surface the test made.
class OnePrinter : public platform::PrinterSystem {
 public:
  explicit OnePrinter(std::function<std::unique_ptr<platform::PrintSurface>()> open)
      : open_(std::move(open)) {}
  QStringList printer_names() override { return {QStringLiteral("XP-80")}; }
  QString default_printer() override { return QStringLiteral("XP-80"); }
  std::unique_ptr<platform::PrintSurface> open_printer(const QString&, platform::Paper) override {
    return open_();
  }

 private:
  std::function<std::unique_ptr<platform::PrintSurface>()> open_;
};

// Height in points of the first word `word` on the first page of the PDF, from its box.
std::optional<double> word_height_pt(const QString& pdf, const QString& word) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"),
          {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
           QStringLiteral("1"), pdf, QStringLiteral("-")});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return std::nullopt;
  const QString html = QString::fromUtf8(p.readAllStandardOutput());
  static const QRegularExpression box(QStringLiteral(
      R"re(<word xMin="[\d.]+" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</word>)re"));
  for (auto it = box.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    if (m.captured(3) == word) return m.captured(2).toDouble() - m.captured(1).toDouble();
  }
  return std::nullopt;
}

class PrintedTextSize : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
      GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    ASSERT_TRUE(translator().set_language(QStringLiteral("en")));
    pdf_ = tmp_.filePath(QStringLiteral("receipt.pdf"));
  }
  void TearDown() override { translator().set_language(QStringLiteral("ar")); }

  // The receipt printed through `printers`; the heights of an item name and of the customer's
  // name, both in the normal type.
  std::pair<double, double> print_and_measure(platform::PrinterSystem& printers) {
    printing::print_receipt(
        printing::build_invoice_document(
            {.id = "7", .customer = {.name = "Karim"}, .lines = {{"Milk", 2.0, 150.0, 300.0, {}}}}),
        printers);
    EXPECT_TRUE(QFile::exists(pdf_));
    const auto item = word_height_pt(pdf_, QStringLiteral("Milk"));
    const auto customer = word_height_pt(pdf_, QStringLiteral("Karim"));
    EXPECT_TRUE(item && customer);
    return {item.value_or(0), customer.value_or(0)};
  }

  TempProgramDir dir_;
  QTemporaryDir tmp_;
  QString pdf_;
};

// The normal type is 8.5 pt: its word box (ascent and descent) reads back within a point of it.
TEST_F(PrintedTextSize, ReceiptTypeKeepsItsSizeAtEveryPrinterResolution) {
  for (const int dpi : {203, 300, 600}) {
    SCOPED_TRACE(dpi);
    OnePrinter printers([&] { return std::make_unique<ToFile<platform::PdfSurface>>(pdf_, dpi); });
    const auto [item, customer] = print_and_measure(printers);
    EXPECT_NEAR(item, 8.5, 1.0);
    EXPECT_NEAR(customer, 8.5, 1.0);
    QFile::remove(pdf_);
  }
}

// The machine's printer surface draws at the printer's high resolution, not the screen's.
TEST_F(PrintedTextSize, SystemPrinterSurfacePrintsReadableText) {
  OnePrinter printers([&] {
    return std::make_unique<ToFile<platform::PrinterSurface>>(pdf_, QStringLiteral("XP-80"),
                                                              platform::Paper::Roll);
  });
  EXPECT_GE(printers.open_printer({}, platform::Paper::Roll)->dpi_x(), 300);
  const auto [item, customer] = print_and_measure(printers);
  EXPECT_NEAR(item, 8.5, 1.0);
  EXPECT_NEAR(customer, 8.5, 1.0);
}

}  // namespace
}  // namespace pos::test
