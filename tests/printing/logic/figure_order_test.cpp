// The figures of a printed line stand in the order its words give them: left to right in English
// and French, right to left in Arabic, on the receipt, the statement, the delivery note, the
// formal invoice and the shortage list at 300 and 600 dpi. Real PDFs read back with the place of
// every word.
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>

#include "file_pdf_printer.h"
#include "printing/logic/receipt_printer.h"
#include "printing_fixture.h"

namespace pos::test {
namespace {

struct Word {
  QString text;
  double x = 0;
  double y = 0;
};

std::vector<Word> pdf_words(const QString& path) {
  QProcess p;
  p.start("pdftotext", {"-bbox", "-enc", "UTF-8", path, "-"});
  EXPECT_TRUE(p.waitForFinished(30000));
  const QString html = QString::fromUtf8(p.readAllStandardOutput());
  static const QRegularExpression word(
      QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>)re"));
  std::vector<Word> out;
  for (auto it = word.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    QString text = m.captured(3);
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    // Invisible direction marks say nothing about where a figure stands.
    text.remove(
        QRegularExpression(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}"
                                          "\\x{2066}-\\x{2069}]")));
    out.push_back({text, m.captured(1).toDouble(), m.captured(2).toDouble()});
  }
  return out;
}

// The words of `expected` on the line of its first word, in the order a reader of `lang` meets
// them: from the left in English and French, from the right in Arabic.
QStringList reading_order(const std::vector<Word>& words, const QStringList& expected,
                          const QString& lang) {
  const auto first = std::find_if(words.begin(), words.end(),
                                  [&](const Word& w) { return w.text == expected.front(); });
  if (first == words.end()) return {};
  std::vector<Word> line;
  for (const Word& w : words)
    if (std::abs(w.y - first->y) < 2 && expected.contains(w.text)) line.push_back(w);
  std::sort(line.begin(), line.end(), [&](const Word& a, const Word& b) {
    return lang == QLatin1String("ar") ? a.x > b.x : a.x < b.x;
  });
  QStringList out;
  for (const Word& w : line) out << w.text;
  return out;
}

enum class Document { Receipt, Statement, DeliveryNote, FormalInvoice, ShortageList };

struct FigureCase {
  Document document;
  const char* name;
  // The figures of one line in the order its words give them.
  QStringList figures;
};

void PrintTo(const FigureCase& c, std::ostream* os) { *os << c.name; }

const FigureCase kCases[] = {
    // Quantity x unit price = line total.
    {Document::Receipt, "receipt", {"3.0", "48.00", "144.00"}},
    // Total, paid, remaining; a negative figure keeps its sign in front of its digits.
    {Document::Statement, "statement", {"1,500.00", "500.00", "-1,000.00"}},
    // The product, then its quantity.
    {Document::DeliveryNote, "delivery", {"Milk", "3.0"}},
    // Number, designation, quantity, unit price, line total.
    {Document::FormalInvoice, "invoice", {"1", "Milk", "3.0", "48.00", "144.00"}},
    // An amount with its currency keeps its sign in front of its digits: the earlier debt of a
    // customer in credit, the total debt of the statement.
    {Document::Receipt, "receipt_debt", {"-20.00"}},
    {Document::Statement, "statement_debt", {"-250.00"}},
    // Needed, in stock, short.
    {Document::ShortageList, "shortage", {"12.50", "-2", "14.50"}},
};

class FigureOrderTest : public PrintingTest,
                        public ::testing::WithParamInterface<std::tuple<FigureCase, int>> {
 protected:
  void SetUp() override {
    PrintingTest::SetUp();
    register_print_fonts();
  }

  void print(Document document, FilePdfPrinter& printer, const QString& path) {
    printing::InvoiceSale sale{
        .id = "125",
        .date = "2025-03-14 10:20:00",
        .customer = {.name = "Karim"},
        .lines = {{"Milk", 3, 48, 144, "6130001"}},
        .totals = {.total = 144, .paid = 100, .previous_debt = -20, .remaining = 24}};
    const printing::InvoiceDocument doc = printing::build_invoice_document(sale);
    switch (document) {
      case Document::Receipt:
        printing::print_receipt(doc, printer);
        break;
      case Document::Statement:
        printing::print_customer_statement(
            {"Karim", "0555", -250, {{"2025-01-05 10:00:00", "1,500.00", "500.00", "-1,000.00"}}},
            printer);
        break;
      case Document::DeliveryNote:
        printing::print_delivery_receipt(doc, printer);
        break;
      case Document::FormalInvoice:
        printing::export_formal_invoice_pdf(doc, path, printer);
        break;
      case Document::ShortageList:
        printing::print_materials_requirements("Bread", 10, {{"Flour", 12.5, -2, 14.5}}, printer);
        break;
    }
  }
};

TEST_P(FigureOrderTest, FiguresStandInTheOrderTheLineReads) {
  const auto& [c, dpi] = GetParam();
  for (const char* lang : {"ar", "en", "fr"}) {
    SCOPED_TRACE(lang);
    set_language(lang);
    const QString path = dir_->file(QStringLiteral("%1_%2_%3.pdf").arg(c.name, lang).arg(dpi));
    FilePdfPrinter printer(path, dpi);
    print(c.document, printer, path);
    EXPECT_EQ(reading_order(pdf_words(path), c.figures, lang).join(" | ").toStdString(),
              c.figures.join(" | ").toStdString());
  }
}

INSTANTIATE_TEST_SUITE_P(Documents, FigureOrderTest,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(300, 600)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::to_string(std::get<1>(info.param)) + "dpi";
                         });

}  // namespace
}  // namespace pos::test
