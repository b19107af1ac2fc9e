// A long product name on paper: the A4 formal invoice and delivery note and the 58 mm and 80 mm
// receipts written to real PDF files, read back word by word (pdftotext -bbox) and drawn
// (pdftoppm). The whole name is there, each of its words inside the printable part of the page,
// with nothing drawn over it, and nothing at all passes the margins. The text layer keeps what a
// cell drew over, so each word is also looked for on the drawn page.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <vector>

#include "core/translator.h"
#include "platform/logic/print_pdf.h"
#include "printing/logic/receipt_printer.h"
#include "printing_fixture.h"
#include "support/long_texts_shop.h"

namespace pos::test {
namespace {

// Points (1/72 inch), as pdftotext gives places.
struct Box {
  QString text;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool overlaps(const Box& o) const {
    // Less than a hair of shared edge is two neighbours, not one over the other.
    const double eps = 0.3;
    return x0 < o.x1 - eps && o.x0 < x1 - eps && y0 < o.y1 - eps && o.y0 < y1 - eps;
  }
};

struct PdfPage {
  double width = 0;
  double height = 0;
  std::vector<Box> words;
};

QString plain_word(QString text) {
  text.replace(QLatin1String("&amp;"), QLatin1String("&"));
  text.replace(QLatin1String("&quot;"), QLatin1String("\""));
  text.replace(QLatin1String("&apos;"), QLatin1String("'"));
  text.replace(QLatin1String("&lt;"), QLatin1String("<"));
  text.replace(QLatin1String("&gt;"), QLatin1String(">"));
  // Direction marks and isolates are invisible: they are no part of a word as read.
  static const QRegularExpression marks(
      QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
  text.remove(marks);
  return text.normalized(QString::NormalizationForm_KC);
}

std::vector<PdfPage> read_pages(const QString& path) {
  QProcess p;
  p.start("pdftotext", {"-bbox", "-enc", "UTF-8", path, "-"});
  EXPECT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  const QString html = QString::fromUtf8(p.readAllStandardOutput());
  static const QRegularExpression tag(QStringLiteral(
      R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
  std::vector<PdfPage> pages;
  for (auto it = tag.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    if (!m.captured(1).isEmpty()) {
      pages.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), {}});
    } else if (!pages.empty()) {
      const QString text = plain_word(m.captured(7));
      if (text.isEmpty()) continue;
      pages.back().words.push_back({text, m.captured(3).toDouble(), m.captured(4).toDouble(),
                                    m.captured(5).toDouble(), m.captured(6).toDouble()});
    }
  }
  return pages;
}

QString words_of(const PdfPage& page) {
  QStringList out;
  for (const Box& b : page.words) out << b.text;
  return out.join(QLatin1Char(' '));
}

bool vowel_sign(const QString& text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isMark(); });
}

bool arabic(const QString& text) {
  return vowel_sign(text) || std::any_of(text.begin(), text.end(), [](QChar c) {
           return c.script() == QChar::Script_Arabic;
         });
}

// Letters of every word of the pages, save marks.
int letter_count(const std::vector<PdfPage>& pages) {
  int n = 0;
  for (const PdfPage& page : pages)
    for (const Box& b : page.words) n += b.text.size();
  return n;
}

constexpr int kRenderDpi = 150;

// The first page drawn in greys at kRenderDpi.
QImage render_first_page(const QString& path) {
  const QString prefix = path + QStringLiteral(".drawn");
  QProcess p;
  p.start("pdftoppm", {"-r", QString::number(kRenderDpi), "-gray", "-png", "-f", "1", "-l", "1",
                       "-singlefile", path, prefix});
  EXPECT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

bool inked(const QImage& page, int x, int y) { return qGray(page.pixel(x, y)) < 140; }

// Dark pixels inside a word's box on the drawn page.
int ink_in(const QImage& page, const Box& b) {
  const double s = kRenderDpi / 72.0;
  const QRect r = QRect(QPoint(static_cast<int>(b.x0 * s), static_cast<int>(b.y0 * s)),
                        QPoint(static_cast<int>(b.x1 * s), static_cast<int>(b.y1 * s)))
                      .intersected(page.rect());
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += inked(page, x, y);
  return n;
}

// Columns of the drawn page with ink left of `from_pt` or right of `to_pt`.
QString ink_outside(const QImage& page, double from_pt, double to_pt) {
  const double s = kRenderDpi / 72.0;
  for (int x = 0; x < page.width(); ++x) {
    if (x >= from_pt * s && x <= to_pt * s) continue;
    for (int y = 0; y < page.height(); ++y)
      if (inked(page, x, y))
        return QStringLiteral("ink at %1 mm, %2 mm").arg(x / s * 25.4 / 72).arg(y / s * 25.4 / 72);
  }
  return {};
}

// Longer than the delivery note's line beside its quantity band.
const char* const kCabinetInFull =
    "Refrigerated display cabinet, stainless steel, four glass doors, LED lighting, digital "
    "thermostat, lockable castors, 2000 litres, 220-240 V, two metres wide, 380 kg";
const char* const kArabicCabinet = "خزانة عرض مبردة من الفولاذ المقاوم للصدأ بأربعة أبواب زجاجية";

printing::InvoiceDocument cabinet_sale(const QString& name) {
  return printing::build_invoice_document(
      {.id = "512",
       .date = QString::fromUtf8(kLongDate),
       .customer = {.name = QString::fromUtf8(kLongCompanyName)},
       .lines = {{name, 1, kLongProductPrice, kLongProductPrice, {}}},
       .totals = {.total = kLongProductPrice, .paid = kLongProductPrice},
       .payment_label = QStringLiteral("Espèces")});
}

// The built-in PDF printer alone, as a computer without printers lists it.
class PdfOnly : public platform::PrinterSystem {
 public:
  QStringList printer_names() override { return {platform::kBuiltInPdfPrinter}; }
  QString default_printer() override { return platform::kBuiltInPdfPrinter; }
  std::unique_ptr<platform::PrintSurface> open_printer(const QString&,
                                                       platform::Paper paper) override {
    return std::make_unique<platform::PdfSurface>(300, paper);
  }
};

struct PaperCase {
  const char* paper;  // "A4" (the formal invoice), "delivery" (the A4 delivery note), or a roll
  double margin_mm;
};

class LongNamesOnPaper : public PrintingTest {
 protected:
  void SetUp() override {
    PrintingTest::SetUp();
    register_print_fonts();
    // The shop's own long name, address and identifiers head every document.
    seed_long_texts_shop();
  }
  // The document written to a PDF file on that paper; its path.
  QString write(const PaperCase& paper, const printing::InvoiceDocument& doc, const QString& name) {
    const QString path = dir_->file(name + QStringLiteral(".pdf"));
    const QString pdf = QString::fromLatin1(platform::kBuiltInPdfPrinter);
    if (QString::fromLatin1(paper.paper) == QLatin1String("A4")) {
      printing::print_formal_invoice(doc, pdf, path, printers_pdf_);
    } else if (QString::fromLatin1(paper.paper) == QLatin1String("delivery")) {
      printing::print_delivery_receipt(doc, printers_pdf_, {pdf, path});
    } else {
      set_setting("paper_size", paper.paper);
      printing::print_receipt(doc, printers_pdf_, {pdf, path});
    }
    return path;
  }
  PdfOnly printers_pdf_;
};

TEST_F(LongNamesOnPaper, TheNameWrapsWholeAndVisibleAndNothingPassesTheMargins) {
  const PaperCase papers[] = {{"A4", 15}, {"delivery", 15}, {"58mm", 3}, {"80mm", 3}};
  struct NameCase {
    const char* lang;
    const char* name;
  };
  const NameCase names[] = {{"en", kLongProductName},
                            {"fr", kLongProductName},
                            {"ar", kLongProductName},
                            {"ar", kArabicCabinet},
                            {"fr", kCabinetInFull}};
  int n = 0;
  for (const PaperCase& paper : papers) {
    for (const NameCase& c : names) {
      SCOPED_TRACE(std::string(paper.paper) + " " + c.lang + " " + c.name);
      set_language(c.lang);
      const QString name = QString::fromUtf8(c.name);
      const QString path = write(paper, cabinet_sale(name), QStringLiteral("doc%1").arg(++n));
      const std::vector<PdfPage> pages = read_pages(path);
      ASSERT_FALSE(pages.empty());
      const PdfPage& page = pages.front();
      const double margin = paper.margin_mm * 72 / 25.4;
      // A glyph's box may stand a little past the pen's place.
      const double slack = 1.0 * 72 / 25.4;
      for (const Box& w : page.words) {
        EXPECT_GE(w.x0, margin - slack) << w.text.toStdString();
        EXPECT_LE(w.x1, page.width - margin + slack) << w.text.toStdString();
      }
      const QImage drawn = render_first_page(path);
      ASSERT_FALSE(drawn.isNull());
      EXPECT_EQ(ink_outside(drawn, margin - slack, page.width - margin + slack), QString());

      // Nothing is drawn over a figure or a Latin word, and every word shows on the page. (Text
      // in an Arabic font reads back letter by letter, its vowel signs apart, and joined letters
      // touch.)
      for (const Box& w : page.words) {
        // A vowel sign alone reads back with a box beside its ink.
        if (!vowel_sign(w.text)) {
          EXPECT_GT(ink_in(drawn, w), 0) << "not visible: " << w.text.toStdString();
        }
        for (const Box& other : page.words) {
          if (&other == &w || (arabic(w.text) && arabic(other.text))) continue;
          EXPECT_FALSE(w.overlaps(other))
              << w.text.toStdString() << " under " << other.text.toStdString();
        }
      }
      // The whole names: each Latin word of the product's and the customer's, or every letter of
      // an Arabic product name (those the page holds beyond the same sale's page with a short
      // name).
      QStringList latin_words = QString::fromUtf8(kLongCompanyName).split(QLatin1Char(' '));
      if (arabic(name)) {
        const QString short_path =
            write(paper, cabinet_sale(QStringLiteral("X")), QStringLiteral("short%1").arg(n));
        const int letters = plain_word(name).remove(QLatin1Char(' ')).size();
        EXPECT_EQ(letter_count(pages), letter_count(read_pages(short_path)) + letters - 1);
      } else {
        latin_words << name.split(QLatin1Char(' '));
      }
      for (const QString& word : latin_words) {
        EXPECT_TRUE(std::any_of(page.words.begin(), page.words.end(),
                                [&](const Box& b) { return b.text == plain_word(word); }))
            << "missing: " << word.toStdString() << " in " << words_of(page).toStdString();
      }
    }
  }
}

}  // namespace
}  // namespace pos::test
