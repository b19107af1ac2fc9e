// Roll receipt, customer statement and shortage list on the recording surface at 203 dpi.
#include <QImage>
#include <map>

#include "core/display_translation.h"
#include "core/format.h"
#include "core/translator.h"
#include "printing/logic/print_primitives.h"
#include "printing/logic/receipt_printer.h"
#include "printing_fixture.h"

namespace pos::test {
namespace {

using platform::RecordedCall;
using platform::RecordingSurface;
using Op = RecordedCall::Op;
using printing::print_customer_statement;
using printing::print_materials_requirements;
using printing::print_receipt;

// Every line wraps within the margins and is not clipped.
constexpr unsigned kRtl = 0x20112;  // right-aligned, right-to-left reading
// The bits 0x110 are common to the three constants; left alignment adds none of its own.
constexpr unsigned kLtr = 0x110;
constexpr unsigned kCentre = 0x111;
// A dashed rule, as lines_of lists it.
const QString kRule = QStringLiteral("<rule>");

// The amounts agree with each other: 2 x 150 = 300 for the line, and 50 of earlier debt + 300 -
// 200 paid leaves the 150 that the receipt prints as the new debt.
printing::InvoiceSale sale_record() {
  return {.id = "125",
          .date = "2025-03-14 10:20:00",
          .customer = {.name = "Karim"},
          .lines = {{"Milk", 2, 150, 300, "6130001"}},
          .totals = {.total = 300, .paid = 200, .previous_debt = 50, .remaining = 150}};
}

// The sale's documents with the settings as they are now.
printing::InvoiceDocument sale() { return printing::build_invoice_document(sale_record()); }

// One printed line as the tests compare it. box_bottom is the bottom of the rectangle handed to
// the draw call, which is taller than the text itself; a rule has its band there, and 0 for font
// height and flags.
struct Line {
  QString text;
  int top;
  int box_bottom;
  int font_height;
  unsigned flags;
};

// Every text and rule in the order drawn: a rule, its strokes along one height, as one entry
// over its 5 mm band.
std::vector<Line> lines_of(const RecordingSurface& s) {
  std::vector<Line> out;
  const int band = printing::_mm_to_px(5, s.dpi_x());
  int rule_at = -1;  // the height of the rule being drawn, -1 between rules
  for (const auto& c : s.calls()) {
    if (c.op == Op::DrawText) {
      out.push_back({c.text, c.rect.top, c.rect.bottom, c.font.height, c.flags});
      // Text ends the current rule, so strokes that follow it start a new entry even at the same
      // height.
      rule_at = -1;
    } else if (c.op == Op::LineTo && c.rect.top == c.rect.bottom && rule_at != c.rect.top) {
      // The first stroke at a new height makes the entry and the later ones at that height are
      // skipped. At 203 dpi the band is 39 px, so strokes at 175 give top 175 - 19 = 156 and
      // bottom 156 + 39 = 195; adding the whole band keeps the pixel that halving 39 drops.
      rule_at = c.rect.top;
      out.push_back({kRule, rule_at - band / 2, rule_at - band / 2 + band, 0, 0});
    }
  }
  return out;
}

// Every text line drawn, in order, with its place, size and alignment.
void expect_lines(const RecordingSurface& s, const std::vector<Line>& expected) {
  const auto got = lines_of(s);
  // Stops here when the counts differ, since the loop below indexes both lists by the expected
  // size.
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].text.toStdString());
    EXPECT_EQ(got[i].text, expected[i].text);
    EXPECT_EQ(got[i].top, expected[i].top);
    EXPECT_EQ(got[i].box_bottom, expected[i].box_bottom);
    EXPECT_EQ(got[i].font_height, expected[i].font_height);
    EXPECT_EQ(got[i].flags, expected[i].flags);
  }
}

class RollTest : public PrintingTest {};

// A paper_size setting and the right edge its texts must have: the paper's width less the 23 px
// margin, so 639 - 23 = 616 or 463 - 23 = 440.
struct PaperCase {
  const char* paper_size;
  int right;
};

class ReceiptPaperTest : public RollTest, public ::testing::WithParamInterface<PaperCase> {};

// 203 dpi: 3 mm = 23 px, 5 mm = 39, 6 mm = 47, 7 mm = 55; 80 mm = 639 px and 58 mm = 463 px.
TEST_P(ReceiptPaperTest, LinesFollowTheWorkedGeometry) {
  // Written before sale() is called, because the document is built from the settings of that
  // moment.
  set_setting("paper_size", GetParam().paper_size);
  print_receipt(sale(), *printers_);
  ASSERT_EQ(printers_->opened_names(), std::vector<QString>{"XP-80"});
  const RecordingSurface& s = surface();
  const int right = GetParam().right;
  const QString cur = get_currency_symbol();

  // Each top is the one before plus that line's height: 23 + 55 = 78, then 78 + 39 = 117. The box
  // is three line heights tall, but a text that fits on one line moves the next one down by a
  // single height. A rule takes 39 px. Only the right edge depends on the paper, so one table
  // serves both widths.
  const std::vector<Line> expected = {
      {"متجر الأمل", 23, 23 + 3 * 55, 34, kCentre},
      {"0555-555-555", 78, 78 + 3 * 39, 20, kCentre},
      {"الجزائر العاصمة", 117, 117 + 3 * 39, 20, kCentre},
      {kRule, 156, 195, 0, 0},
      {"Invoice #125", 195, 195 + 3 * 47, 26, kLtr},
      {"Date: 2025-03-14 10:20:00", 242, 242 + 3 * 39, 24, kLtr},
      {"Customer: Karim", 281, 281 + 3 * 39, 24, kLtr},
      {kRule, 320, 359, 0, 0},
      {"Milk", 359, 359 + 3 * 39, 24, kLtr},
      {"2.0 x 150.00 = 300.00", 398, 398 + 3 * 39, 20, kLtr},
      {kRule, 437, 476, 0, 0},
      {"Total: " + format_currency(300.0), 476, 476 + 3 * 47, 26, kLtr},
      {"Paid: " + format_currency(200.0), 523, 523 + 3 * 39, 24, kLtr},
      {"Previous Debt: " + format_currency(50.0), 562, 562 + 3 * 39, 24, kLtr},
      {"New Debt: " + format_currency(150.0), 601, 601 + 3 * 39, 24, kLtr},
      {kRule, 640, 679, 0, 0},
      {translate_invoice_footer("شكراً لزيارتكم"), 679, 679 + 3 * 39, 20, kCentre},
      {_("receipt_thank_you_text"), 718, 718 + 3 * 47, 26, kCentre},
  };
  expect_lines(s, expected);
  // The box runs from margin to margin whatever the alignment; centring comes from the flags, not
  // from a narrower box.
  for (const auto& t : s.texts()) {
    EXPECT_EQ(t.rect.left, 23);
    EXPECT_EQ(t.rect.right, right);
  }
  EXPECT_EQ(s.texts()[0].font.face, "Arial");
  EXPECT_EQ(s.texts()[0].font.weight, 700);
  // The job is opened under the invoice title before anything is drawn.
  EXPECT_EQ(s.calls().front().op, Op::StartDoc);
  EXPECT_EQ(s.calls().front().text, "Invoice #125");
  EXPECT_EQ(s.calls_of(Op::EndDoc).size(), 1u);
  EXPECT_EQ(s.pages(), 1);
  EXPECT_FALSE(cur.isEmpty());
}

// The setting is matched by exact case: "80MM" gets the narrow 58 mm geometry, while an empty
// value gets the 80 mm one.
INSTANTIATE_TEST_SUITE_P(Paper, ReceiptPaperTest,
                         ::testing::Values(PaperCase{"80mm", 616}, PaperCase{"58mm", 440},
                                           PaperCase{"80MM", 440}, PaperCase{"", 616}));

// At every printer resolution, and on a driver that prints on only 72 mm of the 80 mm roll: each
// rule runs from margin to margin, each centred text is centred on what the printer prints, and
// no line reaches past the far margin.
TEST_F(RollTest, RulesSpanThePrintableWidthAndCentredTextsStayCentredAtEveryResolution) {
  for (const int dpi : {203, 300, 600}) {
    for (const int printable_mm : {0, 72}) {
      SCOPED_TRACE(std::to_string(dpi) + " dpi, printable " + std::to_string(printable_mm));
      // New printers for each combination, so that surface() returns the receipt just printed and
      // not the first one of the loop.
      printers_ = std::make_unique<platform::RecordingPrinters>(
          std::vector<std::pair<QString, int>>{{"XP-80", dpi}});
      const int printable = printing::_mm_to_px(printable_mm, dpi);
      // Runs when the surface is opened, so the width is in place before the layout asks for it.
      // The 0 case passes 0, for which the full 80 mm is expected below.
      printers_->on_open = [&](RecordingSurface& s) { s.set_printable_width(printable); };
      print_receipt(sale(), *printers_);
      const RecordingSurface& s = surface();
      // At 203 dpi a 72 mm printable width is 575 px, so rules must run from 23 to 552 instead of
      // 23 to 616.
      const int width = printable_mm ? printable : printing::_mm_to_px(80, dpi);
      const int margin = printing::_mm_to_px(3, dpi);
      // The strokes of each rule, by height.
      std::map<int, std::pair<int, int>> rules;
      // The first stroke at a height opens the span and the later ones widen it, so the result is
      // the rule's full reach whatever order its dashes come in.
      for (const auto& c : s.calls_of(Op::LineTo)) {
        auto [it, fresh] = rules.try_emplace(c.rect.top, c.rect.left, c.rect.right);
        it->second.first = std::min(it->second.first, c.rect.left);
        it->second.second = std::max(it->second.second, c.rect.right);
      }
      EXPECT_EQ(rules.size(), 4u);
      for (const auto& [y, span] : rules) {
        EXPECT_EQ(span.first, margin) << y;
        EXPECT_EQ(span.second, width - margin) << y;
        // Counts the strokes of the four rules together: at least 80, or 20 a rule on average,
        // which a rule drawn as one solid stroke would not reach.
        EXPECT_GE(s.calls_of(Op::LineTo).size(), 4u * 20u);
      }
      for (const auto& t : s.texts()) {
        // A box centred on the width has left + right equal to it, as in 23 + 552 = 575; the 1 px
        // leaves room for rounding.
        if (t.flags & platform::kTextCenter) {
          EXPECT_NEAR(t.rect.left + t.rect.right, width, 1) << t.text.toStdString();
        }
        EXPECT_LE(t.rect.right, width - margin) << t.text.toStdString();
      }
    }
  }
}

TEST_F(RollTest, ArabicLinesReadRightToLeftWhileTheStoreBlockStaysCentred) {
  set_language("ar");
  print_receipt(sale(), *printers_);
  const RecordingSurface& s = surface();
  // Under Arabic the names and numbers inside a line go through isolated(), figure() and money(),
  // so the text looked up has to be built with the same helpers; the plain strings of the English
  // tests would not match.
  EXPECT_EQ(s.text_call(_("inv_facture_title") + " #125").flags, kRtl);
  EXPECT_EQ(s.text_call("العميل: " + printing::isolated("Karim")).flags, kRtl);
  EXPECT_EQ(s.text_call(printing::figure("2.0") + " x " + printing::figure("150.00") + " = " +
                        printing::figure("300.00"))
                .flags,
            kRtl);
  EXPECT_EQ(s.text_call("دين سابق: " + printing::money(50.0)).flags, kRtl);
  EXPECT_EQ(s.text_call("متجر الأمل").flags, kCentre);
  EXPECT_EQ(s.text_call("شكراً لزيارتكم").flags, kCentre);
}

// French sets the colon of every total apart, the one the receipt closes as much as those of
// its text tables.
TEST_F(RollTest, FrenchTotalsSetEveryColonApart) {
  set_language("fr");
  print_receipt(sale(), *printers_);
  const RecordingSurface& s = surface();
  // The lookup is the check: text_call throws when no drawn text matches, so a colon without its
  // space before it fails here.
  for (const QString& line :
       {"Total : " + printing::money(300.0), "Payé : " + printing::money(200.0),
        "Dette précédente : " + printing::money(50.0),
        "Nouvelle dette : " + printing::money(150.0)})
    EXPECT_NO_THROW(s.text_call(line)) << line.toStdString();
}

TEST_F(RollTest, EmptyFieldsPrintTheirDefaults) {
  // Emptied before the document is built, which is when the settings are taken in. The sale itself
  // has no id, date, customer or totals.
  set_setting("invoice_footer", "");
  print_receipt(printing::build_invoice_document({.lines = {{"Soap", 1.0, 2.5, 2.5, {}}}}),
                *printers_);
  const RecordingSurface& s = surface();
  // Labels are printed even when their value is empty, so the title ends at the "#" and the date
  // line at its space.
  EXPECT_EQ(s.calls().front().text, "Invoice #");
  EXPECT_NO_THROW(s.text_call("Date: "));
  // A sale without a customer name is the walk-in customer's.
  EXPECT_NO_THROW(s.text_call("Customer: Cash Customer"));
  // The quantity shows one decimal and the amounts two.
  EXPECT_NO_THROW(s.text_call("1.0 x 2.50 = 2.50"));
  EXPECT_NO_THROW(s.text_call("Previous Debt: " + format_currency(0.0)));
  // Empty footer: only the thank-you line closes the receipt.
  const auto lines = lines_of(s);
  // An empty footer leaves no blank line behind: the thank-you text comes directly after the last
  // rule.
  EXPECT_EQ(lines.back().text, _("receipt_thank_you_text"));
  EXPECT_EQ(lines[lines.size() - 2].text, kRule);
}

TEST_F(RollTest, NoItemsPrintTwoSeparatorsInARow) {
  printing::InvoiceSale record = sale_record();
  // Only the lines go; the totals of the record stay as they were.
  record.lines.clear();
  print_receipt(printing::build_invoice_document(record), *printers_);
  const auto t = lines_of(surface());
  const auto it =
      std::find_if(t.begin(), t.end(), [](auto& c) { return c.text == "Customer: Karim"; });
  // Must hold before the iterator is used below.
  ASSERT_NE(it, t.end());
  EXPECT_EQ((it + 1)->text, kRule);
  EXPECT_EQ((it + 2)->text, kRule);
  // The second rule starts where the first one's 39 px band ends, so an empty item block takes no
  // height.
  EXPECT_EQ((it + 2)->top, (it + 1)->top + 39);
}

TEST_F(RollTest, CopiesOnlyForExactlyTwo) {
  // The setting is compared as text, not read as a number: "02" and " 2" give one copy, and so
  // does "3".
  const std::pair<const char*, size_t> cases[] = {{"2", 2},  {"1", 1},  {"3", 1},
                                                  {"02", 1}, {" 2", 1}, {"", 1}};
  for (const auto& [value, docs] : cases) {
    SCOPED_TRACE(value);
    printers_ = std::make_unique<platform::RecordingPrinters>(
        std::vector<std::pair<QString, int>>{{"XP-80", 203}});
    set_setting("print_copies", value);
    print_receipt(sale(), *printers_);
    EXPECT_EQ(printers_->opened().size(), docs);
    // Each copy is a print job of its own, on its own surface and ended once.
    for (auto* s : printers_->opened()) EXPECT_EQ(s->calls_of(Op::EndDoc).size(), 1u);
  }
}

TEST_F(RollTest, TextWithLineBreaksPushesTheNextLineDownAndAmpersandIsLiteral) {
  set_setting("store_address", "Rue 1 & 2\nAlger");
  print_receipt(sale(), *printers_);
  const RecordingSurface& s = surface();
  // The break and the single "&" reach the draw call unchanged.
  const auto& address = s.text_call("Rue 1 & 2\nAlger");
  // Index 3 follows the store's name, phone and address. The address has two lines, so this rule
  // starts at 117 + 78 = 195 instead of 156.
  const auto sep = lines_of(s)[3];
  ASSERT_EQ(sep.text, kRule);
  EXPECT_EQ(sep.top, address.rect.top + 2 * 39);
}

TEST_F(RollTest, LogoIsCentredAtFortyFivePercentOfThePaperAndMovesTheStoreBlock) {
  QImage logo(100, 50, QImage::Format_ARGB32);
  logo.fill(QColor(255, 0, 0, 128));
  const QString path = dir_->file("logo.png");
  // Stops the test if the file was not written; a missing logo is skipped silently, which would
  // look like a layout error further down.
  ASSERT_TRUE(logo.save(path));
  set_setting("print_logo", "1");
  set_setting("store_logo", path);
  print_receipt(sale(), *printers_);
  const RecordingSurface& s = surface();
  const auto images = s.calls_of(Op::StretchImage);
  ASSERT_EQ(images.size(), 1u);
  // 287 px wide (45 % of 639), 50 x 2.87 = 143 px high, centred: x = (639 - 287) / 2.
  EXPECT_EQ(images[0].rect, (platform::Rect{176, 23, 463, 166}));
  // The image is already scaled to the size of its rectangle when it is drawn.
  EXPECT_EQ(images[0].image_size, QSize(287, 143));
  EXPECT_TRUE(images[0].smooth);
  // The store's name starts a 3 mm gap below the logo, at 189 px instead of 23.
  EXPECT_EQ(s.texts()[0].rect.top, 23 + 143 + 23);
}

TEST_F(RollTest, LogoProblemsNeverStopTheReceipt) {
  const QString bad = dir_->file("logo.png");
  QFile f(bad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not an image");
  // Closed before printing, so that the bytes are on disk when the logo is read.
  f.close();
  struct Case {
    const char* print_logo;
    QString path;
    bool message;
  };
  // Only a file that exists but cannot be read as an image is reported. A missing file, an empty
  // path and a logo switched off in the settings print the receipt without a message.
  const Case cases[] = {{"1", bad, true},
                        {"1", dir_->file("missing.png"), false},
                        {"1", "", false},
                        {"0", bad, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString() + " " + c.print_logo);
    printers_ = std::make_unique<platform::RecordingPrinters>(
        std::vector<std::pair<QString, int>>{{"XP-80", 203}});
    set_setting("print_logo", c.print_logo);
    set_setting("store_logo", c.path);
    // Each capture has to be fetched before the next one starts, hence both calls inside the loop.
    testing::internal::CaptureStderr();
    print_receipt(sale(), *printers_);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("Error printing logo: ") != std::string::npos, c.message) << err;
    EXPECT_TRUE(surface().calls_of(Op::StretchImage).empty());
    // A logo that is not drawn leaves no gap either: the text starts at the top margin.
    EXPECT_EQ(surface().texts()[0].rect.top, 23);
    EXPECT_EQ(surface().calls_of(Op::EndDoc).size(), 1u);
  }
}

TEST_F(RollTest, PrinterChoiceFailuresReachTheCallerWithAClearMessage) {
  // No printers and no default one, so both ways of choosing a printer fail on it.
  platform::RecordingPrinters none({});
  // The seeded printer name does not exist here.
  try {
    print_receipt(sale(), none);
    FAIL() << "no error";
  } catch (const platform::PrintError& e) {
    EXPECT_STREQ(e.what(), "Printer not found: XP-80");
  }
  // With an empty name the default printer is asked for, and here there is none.
  set_setting("printer_name", "");
  EXPECT_THROW(print_receipt(sale(), none), platform::PrintError);
  // An empty setting takes the default printer.
  print_receipt(sale(), *printers_);
  // Lists one name because the two failed attempts went to the other set of printers.
  EXPECT_EQ(printers_->opened_names(), std::vector<QString>{"A4 Laser"});
}

TEST_F(RollTest, AFailedCopyAbandonsTheJobAndPrintsNoFurtherCopy) {
  set_setting("print_copies", "2");
  // Armed on each surface as it opens. The first copy fails at the end of its page, and the single
  // opened surface shows that the second was never begun.
  printers_->on_open = [](RecordingSurface& s) { s.fail_on(Op::EndPage); };
  EXPECT_THROW(print_receipt(sale(), *printers_), platform::PrintError);
  ASSERT_EQ(printers_->opened().size(), 1u);
  EXPECT_EQ(surface().calls_of(Op::AbortDoc).size(), 1u);
  EXPECT_TRUE(surface().calls_of(Op::EndDoc).empty());
}

TEST_F(RollTest, FailingPageStartGivesUpTheJob) {
  // The job is already started when its page fails, so it has to be aborted and not just left.
  printers_->on_open = [](RecordingSurface& s) { s.fail_on(Op::StartPage); };
  EXPECT_THROW(print_receipt(sale(), *printers_), platform::PrintError);
  EXPECT_EQ(surface().calls_of(Op::AbortDoc).size(), 1u);
}

// ---- statement ----

TEST_F(RollTest, StatementFollowsTheWorkedGeometry) {
  set_language("fr");
  // The amounts are ready-made text and are printed as given; an empty one becomes "-". The empty
  // date of the second row still takes its line.
  const std::vector<printing::StatementRow> rows = {
      {"2025-01-02 09:30:00", "1,200.00", "", "1,200.00"},
      {"", "500.00", "", ""},
  };
  print_customer_statement("Ali", "", 1700.0, rows, *printers_);
  const RecordingSurface& s = surface();
  EXPECT_EQ(s.calls().front().text, "Relevé de compte client");
  // A row moves the paper on by 70 px: 31 for the date and 39 for the amounts, from 242 to 273 to
  // 312. The longest amounts line has 48 letters, at 12 px each 576 px, and so fits the 593 px
  // between the margins. The statement ends with a rule, without the receipt's footer and
  // thank-you text.
  const std::vector<Line> expected = {
      {"متجر الأمل", 23, 23 + 3 * 55, 34, kCentre},
      {kRule, 78, 117, 0, 0},
      {"Relevé de compte client", 117, 117 + 3 * 47, 26, kCentre},
      {"Client : Ali", 164, 164 + 3 * 39, 24, kLtr},
      {kRule, 203, 242, 0, 0},
      {"2025-01-02 09:30:00", 242, 242 + 3 * 31, 20, kLtr},
      {"Total : 1,200.00 / Payé : - / Restant : 1,200.00", 273, 273 + 3 * 39, 24, kLtr},
      {"", 312, 312 + 3 * 31, 20, kLtr},
      {"Total : 500.00 / Payé : - / Restant : -", 343, 343 + 3 * 39, 24, kLtr},
      {kRule, 382, 421, 0, 0},
      {"Dette totale actuelle : " + format_currency(1700.0), 421, 421 + 3 * 47, 26, kLtr},
      {kRule, 468, 507, 0, 0},
  };
  expect_lines(s, expected);
}

TEST_F(RollTest, StatementPhoneAndStoreNameOnlyWhenSet) {
  set_language("ar");
  set_setting("store_name", "");
  print_customer_statement("علي", "0661", 0.0, {}, *printers_);
  // The order is rule, title, customer, phone, rule, rule, total. Without a store name the first
  // rule moves up to the top margin.
  const auto t = lines_of(surface());
  EXPECT_EQ(t[0].text, kRule);
  EXPECT_EQ(t[0].top, 23);
  EXPECT_EQ(surface().text_call("الهاتف: 0661").flags, kRtl);
  // No rows: the two rules follow each other.
  EXPECT_EQ(t[4].text, kRule);
  EXPECT_EQ(t[5].text, kRule);
  EXPECT_EQ(t[6].text, "إجمالي الدين الحالي: " + printing::money(0.0));
}

// ---- shortage list ----

TEST_F(RollTest, RequirementsListFollowsTheWorkedGeometry) {
  // Whole numbers print without decimals and others with two, thousands set apart by a comma:
  // 200.0 becomes "200" and 1000.5 becomes "1,000.50".
  const std::vector<printing::ShortageItem> items = {
      {"Flour", 1200, 200.0, 1000.5},
      {"42", 3, 1, 2},
  };
  print_materials_requirements("Bread", 5.0, items, *printers_);
  const RecordingSurface& s = surface();
  EXPECT_EQ(s.calls().front().text, "Production Requirements List");
  // The first item's figures have 52 letters, at 12 px each 624 px, more than the 593 px between
  // the margins. They take two lines, so the next item starts at 281 + 78 = 359, and the box grows
  // from three line heights to four.
  const std::vector<Line> expected = {
      {"متجر الأمل", 23, 23 + 3 * 55, 34, kCentre},
      {kRule, 78, 117, 0, 0},
      {"Production Requirements List", 117, 117 + 3 * 47, 26, kCentre},
      {"Bread — Quantity to Produce: 5", 164, 164 + 3 * 39, 24, kLtr},
      {kRule, 203, 242, 0, 0},
      {"Flour", 242, 242 + 3 * 39, 26, kLtr},
      // Wider than the roll at half the font's height a letter: it goes on in a second line.
      {"Needed: 1,200 / Available: 200 / Shortfall: 1,000.50", 281, 281 + 4 * 39, 24, kLtr},
      {"42", 359, 359 + 3 * 39, 26, kLtr},
      {"Needed: 3 / Available: 1 / Shortfall: 2", 398, 398 + 3 * 39, 24, kLtr},
      {kRule, 437, 476, 0, 0},
  };
  expect_lines(s, expected);
}

TEST_F(RollTest, RequirementsListThatFailsToDrawIsAbandoned) {
  const std::vector<printing::ShortageItem> items = {{"Sugar", 4, 3, 1}};
  // Fails at the first text, after the job has started: the error must reach the caller and the
  // job be aborted, never ended as if it were complete.
  printers_->on_open = [](RecordingSurface& s) { s.fail_on(Op::DrawText); };
  EXPECT_THROW(print_materials_requirements("Cake", 2, items, *printers_), platform::PrintError);
  const RecordingSurface& s = surface();
  EXPECT_EQ(s.calls_of(Op::AbortDoc).size(), 1u);
  EXPECT_TRUE(s.calls_of(Op::EndDoc).empty());
}

}  // namespace
}  // namespace pos::test
