// The A4 store header, delivery note, formal header and formal invoice at 300 dpi.
#include <QImage>

#include "core/format.h"
#include "core/number_to_words.h"
#include "core/translator.h"
#include "printing/logic/a4_headers.h"
#include "printing/logic/invoice_document.h"
#include "printing/logic/print_primitives.h"
#include "printing/logic/receipt_printer.h"
#include "printing_fixture.h"

namespace pos::test {
namespace {

using platform::RecordedCall;
using platform::RecordingSurface;
using platform::Rect;
using Op = RecordedCall::Op;

// Wrapped within the margins, not clipped.
constexpr unsigned kRtlNoClip = 0x20112;
// Both constants share 0x110. The right-to-left one adds 0x20002, for the right side and
// right-to-left reading. Texts checked against a bare 0x10 further down are wrapped too, but
// without the no-clip bit.
constexpr unsigned kLtrNoClip = 0x110;

// Fixture for the page tests: each prints or draws onto a recording surface at 300 dpi, then
// compares the recorded rectangles, flags, fonts and colours with worked pixel values. Most
// distances are whole or half millimetres turned into pixels with the fraction dropped, so 7 mm is
// 7 x 300 / 25.4 = 82.
class A4Test : public PrintingTest {
 protected:
  // The base fixture is set up before the printer setting is written. The delivery note takes no
  // printer name, so this setting decides which printer it opens.
  void SetUp() override {
    PrintingTest::SetUp();
    set_setting("printer_name", "A4 Laser");
  }
  // Writes a plain image of the given size into the test's directory and returns its path. The
  // size is part of the file name, so two logos of different sizes in one test do not overwrite
  // each other.
  QString png(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::blue);
    const QString path = dir_->file(QStringLiteral("logo_%1x%2.png").arg(w).arg(h));
    EXPECT_TRUE(img.save(path));
    return path;
  }
};

// Each line is 2.0 x 12.5 = 25.0, so the totals follow from the row count: 3 rows give 75.0 and 60
// rows 1500.0. Paid equals total, which keeps these sales from counting as credit. Zero rows give
// an empty sale that a test can fill itself.
printing::InvoiceSale invoice_record(int rows) {
  printing::InvoiceSale sale{.id = "57",
                             .date = "2025-03-14 10:20:00",
                             .customer = {.name = "Karim"},
                             .totals = {.total = 25.0 * rows, .paid = 25.0 * rows},
                             .payment_label = "Cash"};
  for (int i = 1; i <= rows; ++i)
    sale.lines.push_back({QStringLiteral("Item %1").arg(i), 2.0, 12.5, 25.0, {}});
  return sale;
}

// The sale's documents with the settings as they are now.
printing::InvoiceDocument invoice(int rows) {
  return printing::build_invoice_document(invoice_record(rows));
}

// An empty sale is enough here, as only the store part is used. It is built anew on each call, so
// settings must be written before calling it.
printing::StoreIdentity store() { return printing::build_invoice_document({}).store; }

// Draws the header between the left and right margins that the geometry test pins for 300 dpi, and
// returns the y where the body starts. The caller must have started a document and a page on the
// surface.
int draw_formal_header(RecordingSurface& dc, bool rtl) {
  const printing::InvoiceDocument doc = printing::build_invoice_document({});
  return printing::_draw_formal_header(dc, doc.store, printing::formal_invoice_texts(doc), 177,
                                       2303, 300, rtl);
}

// The margins work out to 15 mm on a 210 x 297 mm page: 15 x 300 / 25.4 = 177.2 gives 177, and the
// right edge at 195 mm is 2303.1, so 2303. The bottom at 282 mm is 3330.7, which becomes 3330 and
// not 3331.
TEST(A4Geometry, PageMarginsAtCommonResolutions) {
  platform::RecordingPrinters p({{"p300", 300}, {"p600", 600}});
  const auto a = printing::_create_a4_dc(p, "p300");
  EXPECT_EQ(a.dpi_x, 300);
  EXPECT_EQ(a.left, 177);
  EXPECT_EQ(a.right, 2303);
  EXPECT_EQ(a.bottom, 3330);
  const auto b = printing::_create_a4_dc(p, "p600");
  EXPECT_EQ(b.left, 354);
  EXPECT_EQ(b.right, 4606);
  EXPECT_EQ(b.bottom, 6661);
  // 3 x 203 / 25.4 is 23.97, so 23 shows that the fraction is dropped, not rounded. The negative
  // case gives -23 where rounding down would give -24, so the cut is towards zero. A resolution of
  // 0 yields 0.
  EXPECT_EQ(printing::_mm_to_px(3, 203), 23);
  EXPECT_EQ(printing::_mm_to_px(80, 203), 639);
  EXPECT_EQ(printing::_mm_to_px(5, 0), 0);
  EXPECT_EQ(printing::_mm_to_px(-3, 203), -23);
}

// ---- A4 store header ----

TEST_F(A4Test, StoreHeaderEndsAfterTheFilledIdentityLines) {
  struct Case {
    bool all;
    int expected_y;
  };
  // 15 + 9 + 6 x 5 + 5 + 10 mm, each step truncated: 177 + 106 + 6 x 59 + 59 + 118.
  for (const Case c : {Case{true, 814}, Case{false, 460}}) {
    // All six settings are written in both cases, so no value left by the fixture or by the case
    // before can add a line. Without them the header is 6 x 59 = 354 px shorter: 814 - 354 = 460.
    for (const char* key : {"store_phone", "store_address", "commercial_register_no",
                            "store_tax_no", "statistical_id_no", "bank_account_no"})
      set_setting(key, c.all ? "X" : "");
    RecordingSurface dc(300);
    dc.start_doc("t");
    dc.start_page();
    EXPECT_EQ(printing::_draw_store_header(dc, store(), 177, 2303, 300, false, "Title"),
              c.expected_y);
    const auto& title = dc.text_call("Title");
    // The last 10 mm step (118 px) is counted from the title's top, not its bottom. The title box
    // is 94 px high, which leaves 24 px between it and the returned y.
    EXPECT_EQ(title.rect, (Rect{177, c.expected_y - 118, 2303, c.expected_y - 118 + 94}));
    EXPECT_EQ(title.flags, 0x111u);
    EXPECT_EQ(title.font.height, 59);
  }
}

// With the address emptied, only the phone line is left under the name. The name starts at 177 and
// the phone 106 px lower at 283; one 59 px line, 59 px of space and the 118 px title step then end
// the header at 519.
TEST_F(A4Test, StoreHeaderLinesAndLogoInArabic) {
  set_language("ar");
  set_setting("store_address", "");
  set_setting("print_logo", "1");
  set_setting("store_logo", png(200, 100));
  RecordingSurface dc(300);
  dc.start_doc("t");
  dc.start_page();
  const int y = printing::_draw_store_header(dc, store(), 177, 2303, 300, true, "T");
  const auto images = dc.calls_of(Op::StretchImage);
  ASSERT_EQ(images.size(), 1u);
  // 30 mm wide at the top-left corner; y does not move for it.
  EXPECT_EQ(images[0].rect, (Rect{177, 177, 177 + 354, 177 + 177}));
  const auto& name = dc.text_call("متجر الأمل");
  EXPECT_EQ(name.rect, (Rect{177, 177, 2303, 177 + 94}));
  EXPECT_EQ(name.flags, kRtlNoClip);
  EXPECT_EQ(name.font.height, 70);
  // The value is an isolated run inside the Arabic line.
  const auto& phone =
      dc.text_call(_("inv_phone_label") + ": " + printing::isolated("0555-555-555"));
  EXPECT_EQ(phone.rect.top, 283);
  EXPECT_EQ(phone.font.height, 37);
  EXPECT_EQ(y, 283 + 59 + 59 + 118);
}

// ---- delivery note ----

TEST_F(A4Test, DeliveryNoteFollowsTheWorkedGeometry) {
  // Follows the note down the page: the date at 578, the customer 82 px lower at 660, the headings
  // at 801, the dashed rule at 883 and the first row at 942. Rows then step by 82 px. A change to
  // any one step moves every value after it.
  printing::print_delivery_receipt(invoice(2), *printers_);
  ASSERT_EQ(printers_->opened_names(), std::vector<QString>{"A4 Laser"});
  const RecordingSurface& s = surface();
  EXPECT_EQ(s.calls().front().text, _("delivery_preview_title") + " #57");
  // Header with phone and address: 177 + 106 + 2 x 59 + 59 + 118 = 578.
  const auto& date = s.text_call("Date: 2025-03-14 10:20:00");
  EXPECT_EQ(date.rect, (Rect{177, 578, 2303, 648}));
  EXPECT_EQ(date.flags, kLtrNoClip);
  // find_text matches on part of a text and gives null when there is none, hence the check before
  // use. text_call throws when the text was not drawn, which other tests rely on with
  // EXPECT_NO_THROW.
  const auto* confirm = s.find_text("Karim");
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->rect, (Rect{177, 660, 2303, 754}));
  EXPECT_EQ(confirm->font.weight, 700);
  const auto& qty_head = s.text_call("Qty");
  EXPECT_EQ(qty_head.rect, (Rect{1949, 801, 2303, 871}));
  EXPECT_EQ(qty_head.flags, 0x1u);
  EXPECT_EQ(s.text_call("Product").rect, (Rect{177, 801, 2303, 871}));
  EXPECT_EQ(s.text_call(QString(90, '-')).rect, (Rect{177, 883, 2303, 930}));
  // Names keep 2 mm clear of the quantity band.
  EXPECT_EQ(s.text_call("Item 1").rect, (Rect{177, 942, 1949 - 23, 1012}));
  EXPECT_EQ(s.text_call("Item 2").rect.top, 1024);
  // Quantities in their plain form inside the 30 mm band.
  const auto qtys = s.texts();
  // Both rows have the quantity 2.0. The search stops at the first one drawn, which is why the box
  // expected below is that of the first row, at 942.
  const auto it = std::find_if(qtys.begin(), qtys.end(), [](auto& c) { return c.text == "2.0"; });
  ASSERT_NE(it, qtys.end());
  EXPECT_EQ(it->rect, (Rect{1949, 942, 2303, 1012}));
  // Two rows of 82 px from 942 end at 1106, and the signature, the last text drawn, stands 25 mm
  // (295 px) below that.
  EXPECT_EQ(s.texts().back().rect.top, 1106 + 295);
  EXPECT_EQ(s.pages(), 1);
}

// The quantity band keeps its 354 px width and moves to the other margin: 177 to 531 in place of
// 1949 to 2303.
TEST_F(A4Test, DeliveryNoteInArabicPutsTheQuantityBandAtTheLeft) {
  set_language("ar");
  printing::print_delivery_receipt(invoice(1), *printers_);
  const RecordingSurface& s = surface();
  EXPECT_EQ(s.text_call("الكمية").rect, (Rect{177, 801, 531, 871}));
  EXPECT_EQ(s.text_call("Item 1").flags, kRtlNoClip);
}

// 80 rows of 82 px need 6560 px, while the first page has 3330 - 942 = 2388 px below its headings,
// so the rows have to break over pages. No text may end below the bottom margin on any page, and
// none of the 80 names may be lost at a break.
TEST_F(A4Test, DeliveryNoteRowsContinueOnNewPagesAndTheSignatureIsLast) {
  printing::print_delivery_receipt(invoice(80), *printers_);
  const RecordingSurface& s = surface();
  EXPECT_GE(s.pages(), 2);
  for (const auto& c : s.texts()) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_LE(c.rect.bottom, 3330);
  }
  for (int i = 1; i <= 80; ++i) EXPECT_NO_THROW(s.text_call(QStringLiteral("Item %1").arg(i)));
  EXPECT_EQ(s.texts().back().text, _("delivery_signature_label"));
  EXPECT_EQ(s.texts().back().page, s.pages());
  // Each continued page repeats the headings.
  EXPECT_EQ(s.calls_of(Op::StartPage).size(), static_cast<size_t>(s.pages()));
  int headings = 0;
  for (const auto& c : s.texts()) headings += c.text == "Qty";
  EXPECT_EQ(headings, s.pages());
}

// The line break in the first name makes its row two steps high, so the next row starts at 942 +
// 164 = 1106. With a fixed row height it would start at 1024, over the second line of the name.
TEST_F(A4Test, DeliveryNoteMultiLineNameDoesNotRunIntoTheNextRow) {
  printing::InvoiceSale sale = invoice_record(2);
  sale.lines = {{"Box\nof six", 1, 0, 0, {}}, {"Tea", 2, 0, 0, {}}};
  printing::print_delivery_receipt(printing::build_invoice_document(sale), *printers_);
  EXPECT_EQ(surface().text_call("Tea").rect.top, 942 + 2 * 82);
}

// ---- formal header ----

TEST_F(A4Test, FormalHeaderWorkedExamples) {
  struct Case {
    int logo_w, logo_h;  // 0: no logo
    bool identity;
    int rule_y, result;
  };
  // The rule lies 17 px below the taller of the text and the logo. Name only: 177 + 124 = 301, so
  // 318. With the identity lines, three rows of 76 px end at 529, so 546. The square logo fills
  // its 354 px box and ends at 531, so 548. The body starts 35 px under the rule.
  const Case cases[] = {
      {0, 0, true, 546, 581}, {600, 600, false, 548, 583}, {0, 0, false, 318, 353}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logo_w);
    for (const char* key : {"commercial_register_no", "store_tax_no", "store_address",
                            "statistical_id_no", "bank_account_no"})
      set_setting(key, c.identity ? "V" : "");
    set_setting("store_logo", c.logo_w ? png(c.logo_w, c.logo_h) : "");
    RecordingSurface dc(300);
    dc.start_doc("t");
    dc.start_page();
    EXPECT_EQ(draw_formal_header(dc, false), c.result);
    const auto lines = dc.calls_of(Op::LineTo);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rect, (Rect{177, c.rule_y, 2303, c.rule_y}));
    EXPECT_EQ(lines[0].pen.color, (platform::Color{120, 120, 120}));
    const auto& name = dc.text_call("متجر الأمل");
    EXPECT_EQ(name.text_color, (platform::Color{114, 14, 236}));
    EXPECT_EQ(name.font.face, "Cairo Bold");
    EXPECT_EQ(name.font.height, 124);
    EXPECT_EQ(name.flags, 0x10u);  // wrapped within its box
  }
}

// The logo box stands at the reading start and the identity lines share the band beside it, 70 px
// away. Left to right, the band runs from 601 to 2303 and splits at 1452; right to left, from 177
// to 1879, splitting at 1028. The first identifier takes the half nearest the reading start.
TEST_F(A4Test, FormalHeaderColumnsFollowTheReadingSide) {
  for (const char* key : {"commercial_register_no", "statistical_id_no"}) set_setting(key, "V");
  set_setting("store_address", "");
  set_setting("store_logo", png(200, 100));
  for (bool rtl : {true, false}) {
    SCOPED_TRACE(rtl);
    RecordingSurface dc(300);
    dc.start_doc("t");
    dc.start_page();
    draw_formal_header(dc, rtl);
    const auto img = dc.calls_of(Op::StretchImage).at(0);
    // 200 x 100 keeps its size, centred in the 354 px box: 77 px in.
    const int box_left = rtl ? 2303 - 354 : 177;
    EXPECT_EQ(img.rect, (Rect{box_left + 77, 177, box_left + 277, 277}));
    const int band_left = rtl ? 177 : 177 + 354 + 70;
    const int band_right = rtl ? 2303 - 354 - 70 : 2303;
    const int mid = (band_left + band_right) / 2;
    const auto& rc = *dc.find_text(_("inv_rc_label"));
    const auto& nis = *dc.find_text(_("inv_nis_label"));
    // Each line is wider than its half beside the logo at the recording surface's glyph width
    // (half the font's height): it wraps into a second line.
    EXPECT_EQ(rc.rect, (Rect{rtl ? mid : band_left, 301, rtl ? band_right : mid, 301 + 2 * 76}));
    EXPECT_EQ(nis.rect, (Rect{rtl ? band_left : mid, 301, rtl ? mid : band_right, 301 + 2 * 76}));
    EXPECT_EQ(rc.flags, rtl ? 0x20012u : 0x10u);
  }
}

// ---- formal invoice ----

TEST_F(A4Test, FormalInvoiceFollowsTheWorkedGeometry) {
  printing::print_formal_invoice(invoice(3), "", "", *printers_);
  const RecordingSurface& s = surface();
  EXPECT_EQ(s.calls().front().text, _("inv_facture_title") + " #57");
  // Header: name line and the address, rule at 394, body from 429.
  const auto& title = s.text_call(_("inv_facture_title") + " 57 / 2025");
  EXPECT_EQ(title.rect, (Rect{177, 429, 2303, 541}));
  EXPECT_EQ(title.flags, 0u);
  EXPECT_EQ(title.text_color, (platform::Color{114, 14, 236}));
  const auto& date = s.text_call(_("inv_date_label") + ": 2025-03-14 10:20:00");
  EXPECT_EQ(date.flags, 0x2u);  // the opposite side, still read left to right
  // Customer box: two near lines, none far.
  const auto boxes = s.calls_of(Op::Rectangle);
  ASSERT_GE(boxes.size(), 1u);
  // The box is three 76 px steps plus 35 px high: 558 + 228 + 35 = 821. Its texts keep 35 px
  // inside, and the near column stops 35 px before the middle of the page, 1240, hence 212 to
  // 1205.
  EXPECT_EQ(boxes[0].rect, (Rect{177, 558, 2303, 821}));
  EXPECT_EQ(boxes[0].brush.style, platform::Brush::Style::Hollow);
  EXPECT_EQ(s.text_call(_("inv_bill_to") + ": Karim").rect, (Rect{212, 675, 1205, 751}));
  EXPECT_EQ(s.text_call(_("inv_payment_method") + ": " + _("inv_cash_payment")).rect,
            (Rect{212, 751, 1205, 827}));
  // Table header band and columns from the left.
  const auto fills = s.calls_of(Op::FillSolid);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].rect, (Rect{177, 856, 2303, 956}));
  EXPECT_EQ(fills[0].color, (platform::Color{237, 231, 250}));
  // Each column starts where the one before ends. Their widths are 177, 708, 236, 236, 354 and 354
  // px, 2065 in all, so the last ends at 2242, although the coloured band behind the headings runs
  // on to the margin at 2303.
  const std::pair<const char*, Rect> heads[] = {{"inv_col_index", {177, 856, 354, 956}},
                                                {"inv_col_designation", {354, 856, 1062, 956}},
                                                {"inv_col_qty", {1062, 856, 1298, 956}},
                                                {"inv_col_unit", {1298, 856, 1534, 956}},
                                                {"inv_col_unit_price", {1534, 856, 1888, 956}},
                                                {"inv_col_total", {1888, 856, 2242, 956}}};
  for (const auto& [key, rect] : heads) {
    const auto& h = s.text_call(_(key));
    EXPECT_EQ(h.rect, rect) << key;
    EXPECT_EQ(h.flags, 0x25u);
  }
  // Rows 92 px apart; prices with two decimals; the quantity in its plain form.
  EXPECT_EQ(s.text_call("Item 1").rect, (Rect{354, 956, 1062, 1048}));
  EXPECT_EQ(s.text_call("Item 1").flags, 0x110u);  // wrapped within its column
  EXPECT_EQ(s.text_call("Item 3").rect.top, 1140);
  EXPECT_NO_THROW(s.text_call("12.50"));
  EXPECT_EQ(s.text_call("2.0").flags, 0x101u);
  // Totals pinned near the page bottom: 3330 - (328 + 47 + 82 + 35) = 2838.
  const auto& ht = *s.find_text(_("inv_total_ht") + ": ");
  // The totals block is 944 px wide, so it starts at 2303 - 944 = 1359, and its text keeps 23 px
  // inside. The first line lies 17 px under the block's top, and the grand total three steps of 76
  // px lower: 2855 + 228 = 3083.
  EXPECT_EQ(ht.rect, (Rect{1359 + 23, 2855, 2303 - 23, 2931}));
  EXPECT_EQ(ht.text, _("inv_total_ht") + ": " + format_currency(75.0));
  EXPECT_NO_THROW(s.text_call(_("inv_vat") + " (0%): " + format_currency(0.0)));
  const auto& ttc = *s.find_text(_("inv_total_ttc") + ": ");
  EXPECT_EQ(ttc.rect, (Rect{1359 + 23, 3083, 2303 - 23, 3155}));
  EXPECT_EQ(ttc.flags, 0x24u);
  // The band behind the grand total is the rectangle with a solid brush and no outline, which
  // tells it from the hollow, outlined boxes. It is wider than its text by 12 px on each side.
  const auto filled = std::find_if(boxes.begin(), boxes.end(), [](auto& b) {
    return b.brush.style == platform::Brush::Style::Solid &&
           b.pen.style == platform::Pen::Style::Null;
  });
  ASSERT_NE(filled, boxes.end());
  EXPECT_EQ(filled->rect, (Rect{1359 + 11, 3083, 2303 - 11, 3155}));
  EXPECT_EQ(filled->brush.color, (platform::Color{114, 14, 236}));
  // This takes the last rectangle drawn to be the box of the amount in words, so drawing another
  // rectangle after it would break the check. The box stops 59 px before the totals: 1359 - 59 =
  // 1300.
  EXPECT_EQ(boxes.back().rect, (Rect{177, 2838, 1300, 2838 + 328}));  // amount in words
  const auto& words = s.text_call(amount_to_words(75.0, "en"));
  EXPECT_EQ(words.rect, (Rect{212, 2838 + 100, 1300 - 35, 2838 + 328 - 11}));
  EXPECT_EQ(words.flags, 0x10u);
  const auto footer = s.texts().back();
  // The footer closes the sum above: the 328 px block ends at 3166, 47 px of space lead to 3213,
  // the footer is 82 px high and ends at 3295, and 35 px remain to the margin at 3330.
  EXPECT_EQ(footer.rect, (Rect{177, 3213, 2303, 3295}));
  EXPECT_EQ(footer.flags, 0x1u);
  EXPECT_TRUE(footer.text.contains("☎ 0555-555-555"));
  // Column rules stop under the last row; the diagonal crosses the empty part.
  const auto lines = s.calls_of(Op::LineTo);
  const auto diag =
      std::find_if(lines.begin(), lines.end(), [](auto& c) { return c.pen.width == 3; });
  ASSERT_NE(diag, lines.end());
  // The diagonal is found by its 3 px pen. It starts where the rows end, 956 + 3 x 92 = 1232, and
  // stops 35 px above the totals, 2838 - 35 = 2803.
  EXPECT_EQ(diag->rect, (Rect{177, 1232, 2303, 2803}));
  // Picks the upright lines that run from the top of the heading to the end of the rows. Six
  // columns need seven of them, listed in the order they are drawn.
  std::vector<int> column_rules;
  for (const auto& l : lines)
    if (l.rect.left == l.rect.right && l.rect.top == 856 && l.rect.bottom == 1232)
      column_rules.push_back(l.rect.left);
  EXPECT_EQ(column_rules, (std::vector<int>{177, 354, 1062, 1298, 1534, 1888, 2242}));
  EXPECT_EQ(s.pages(), 1);
}

// The same widths counted from the right margin: the index column is 2303 - 177 = 2126 to 2303.
// The totals and the amount in words change sides as well, so the words start after the 944 px
// block, the 59 px gap and their own 35 px of space.
TEST_F(A4Test, FormalInvoiceInArabicRunsTheColumnsFromTheRight) {
  set_language("ar");
  printing::print_formal_invoice(invoice(1), "", "", *printers_);
  const RecordingSurface& s = surface();
  EXPECT_EQ(s.text_call(_("inv_col_index")).rect, (Rect{2126, 856, 2303, 956}));
  EXPECT_EQ(s.text_call("Item 1").flags, 0x20112u);
  // Totals at the left, the amount in words at the right.
  EXPECT_EQ(s.find_text(_("inv_total_ht") + ": ")->rect.left, 177 + 23);
  EXPECT_EQ(s.find_text(_("inv_total_ttc") + ": ")->flags, 0x26u);
  EXPECT_EQ(s.text_call(amount_to_words(25.0, "ar")).rect.left, 177 + 944 + 59 + 35);
}

// The two rates are chosen to tell the ways of rounding apart: 18.5 becomes 18 where rounding
// halves up would give 19, and 1.5 becomes 2 where dropping the fraction would give 1.
TEST_F(A4Test, FormalInvoiceTaxLinesRoundTheRatesHalfToEven) {
  set_setting("vat_percentage", "18.5");
  set_setting("stamp_duty_percentage", "1.5");
  printing::print_formal_invoice(invoice(1), "", "", *printers_);
  EXPECT_NE(surface().find_text(_("inv_vat") + " (18%): "), nullptr);
  EXPECT_NE(surface().find_text(_("inv_stamp") + " (2%): "), nullptr);
}

TEST_F(A4Test, PaymentLabelsMapToTheirMethodOrToNothing) {
  const std::pair<QString, std::optional<QString>> cases[] = {
      {"نقد", "cash"},      {"نقدي", "cash"},          {"Cash", "cash"},     {"cash", "cash"},
      {"Espèces", "cash"},  {"بطاقة", "card"},         {"Card", "card"},     {"Carte", "card"},
      {"card", "card"},     {"(دين) أجل", "credit"},   {"Credit", "credit"}, {"Crédit", "credit"},
      {"credit", "credit"}, {"Bitcoin", std::nullopt}, {"", std::nullopt}};
  for (const auto& [label, key] : cases)
    EXPECT_EQ(printing::payment_method_key(label), key) << label.toStdString();

  // A label with no known method leaves the payment line out altogether, with no fallback to cash.
  // This sale is fully paid, so it does not become a credit sale either.
  printing::InvoiceSale sale = invoice_record(1);
  sale.payment_label = "Bitcoin";
  printing::print_formal_invoice(printing::build_invoice_document(sale), "", "", *printers_);
  EXPECT_EQ(surface().find_text(_("inv_payment_method")), nullptr);
  EXPECT_EQ(surface().find_text(_("inv_credit_payment")), nullptr);
}

// The till stores every sale as cash: one that leaves part of its total unpaid prints as sold on
// credit; a card sale stays a card sale.
TEST_F(A4Test, FormalInvoiceNamesASaleWithAnUnpaidPartACreditSale) {
  struct Case {
    const char* label;
    double paid;
    const char* wording;
  };
  // Each sale totals 25.0. Paying 10.0 leaves 15.0 open and turns a cash label into credit; the
  // same payment under a card label stays card. The label is thus overridden for cash only, and
  // only when something is unpaid.
  const Case cases[] = {{"نقد", 25.0, "inv_cash_payment"},
                        {"نقد", 10.0, "inv_credit_payment"},
                        {"Cash", 0.0, "inv_credit_payment"},
                        {"بطاقة", 10.0, "inv_card_payment"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " paid " + std::to_string(c.paid));
    printing::InvoiceSale sale = invoice_record(1);
    sale.payment_label = QString::fromUtf8(c.label);
    sale.totals.paid = c.paid;
    printing::print_formal_invoice(printing::build_invoice_document(sale), "", "", *printers_);
    // Every round of the loop prints to a newly opened printer, so the check has to read the
    // latest one and not the first.
    EXPECT_NE(printers_->opened().back()->find_text(_("inv_payment_method") + ": " + _(c.wording)),
              nullptr);
  }
}

// A carton line names its unit in the unit column; a piece line, and one whose unit is the
// piece's own name, say piece; a unit of the shop's own naming stands as written.
TEST_F(A4Test, FormalInvoiceUnitColumnFollowsTheLinesUnit) {
  printing::InvoiceSale sale = invoice_record(0);
  for (const char* name : {"Soda (كرتون)", "Tea", "Milk (قطعة)", "Eggs (Tray)"})
    sale.lines.push_back({QString::fromUtf8(name), 1.0, 10.0, 10.0, {}});
  for (const char* lang : {"en", "ar"}) {
    set_language(lang);
    // The expected units stand in the same order as the lines added above and are translated
    // inside the loop, after the language is set. The last is a plain text because a unit of the
    // shop's own has no translation.
    const QString units[] = {_("carton"), _("inv_unit_piece"), _("inv_unit_piece"), "Tray"};
    printing::print_formal_invoice(printing::build_invoice_document(sale), "", "", *printers_);
    const RecordingSurface& s = *printers_->opened().back();
    const int unit_column = s.text_call(_("inv_col_unit")).rect.left;
    for (size_t i = 0; i < sale.lines.size(); ++i) {
      const auto& row = s.text_call(sale.lines[i].name);
      const auto texts = s.texts();
      // The unit cell is found by its place, level with the product name and at the left edge of
      // the unit heading. Searching by wording would not do, since two rows show the same unit.
      // The name itself is looked up with its bracketed unit still in it.
      const auto cell = std::find_if(texts.begin(), texts.end(), [&](const auto& c) {
        return c.rect.top == row.rect.top && c.rect.left == unit_column;
      });
      ASSERT_NE(cell, texts.end()) << lang << " " << i;
      EXPECT_EQ(cell->text, units[i]) << lang << " " << i;
    }
  }
}

// Text is drawn on an opaque background: each text's background is what lies under it, so no
// band of another colour shows around a word (the total band behind its total, the page
// elsewhere).
TEST_F(A4Test, FormalInvoiceTextsStandOnTheColourBeneathThem) {
  printing::print_formal_invoice(invoice(3), "", "", *printers_);
  const RecordingSurface& s = surface();
  const platform::Color header_bg{237, 231, 250};
  const platform::Color total_bg{114, 14, 236};
  QStringList headers;
  for (const char* key : {"inv_col_index", "inv_col_designation", "inv_col_qty", "inv_col_unit",
                          "inv_col_unit_price", "inv_col_total"})
    headers << _(key);
  const QString total = _("inv_total_ttc") + ": " + format_currency(75.0);
  for (const auto& c : s.texts()) {
    SCOPED_TRACE(c.text.toStdString());
    // Texts are sorted by their wording: column headings, the grand total, and all others, which
    // must stand on white. A new coloured area with text on it needs its own branch here.
    if (headers.contains(c.text))
      EXPECT_EQ(c.bk_color, header_bg);
    else if (c.text == total)
      EXPECT_EQ(c.bk_color, total_bg);
    else
      EXPECT_EQ(c.bk_color, platform::kWhite);
  }
  // The total reads in white on its band, as on screen.
  EXPECT_EQ(s.text_call(total).text_color, platform::kWhite);
}

TEST_F(A4Test, FormalInvoiceCustomerBoxGrowsWithTheIdentifiers) {
  printing::InvoiceSale sale = invoice_record(1);
  // The values fill the customer's fields in order: name, address, then the three identifiers. The
  // box grows from three steps of 76 px to five: 558 + 380 + 35 = 973. The wrapped line takes two
  // of them, from 827 to 979.
  sale.customer = {"Karim", "Oran", "RC1", "NIF1", "NIS1"};
  printing::print_formal_invoice(printing::build_invoice_document(sale), "", "", *printers_);
  const RecordingSurface& s = surface();
  // The far column's third line is longer than its half at the recording surface's glyph width
  // (half the font's height): it wraps into a second line and the box grows by it.
  EXPECT_EQ(s.calls_of(Op::Rectangle)[0].rect, (Rect{177, 558, 2303, 558 + 5 * 76 + 35}));
  EXPECT_EQ(s.text_call(_("inv_nis_label") + ": NIS1").rect,
            (Rect{1240 + 35, 675 + 2 * 76, 2303 - 35, 675 + 4 * 76}));
}

// 60 rows of 92 px need 5520 px and the first page has 3330 - 956 = 2374 px under the heading
// band, so the table must continue. The totals, the amount in words and the footer may appear on
// the last page only after the rows are done.
TEST_F(A4Test, FormalInvoiceWithManyRowsContinuesAndEndsWithTotalsOnTheLastPage) {
  printing::print_formal_invoice(invoice(60), "", "", *printers_);
  const RecordingSurface& s = surface();
  ASSERT_GE(s.pages(), 2);
  for (const auto& c : s.calls()) {
    if (c.op != Op::DrawText && c.op != Op::Rectangle && c.op != Op::LineTo) continue;
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_LE(c.rect.bottom, 3330);
  }
  for (int i = 1; i <= 60; ++i) EXPECT_NO_THROW(s.text_call(QStringLiteral("Item %1").arg(i)));
  for (const QString& last :
       {_("inv_total_ttc") + ": " + format_currency(1500.0), amount_to_words(1500.0, "en")})
    EXPECT_EQ(s.text_call(last).page, s.pages()) << last.toStdString();
  EXPECT_EQ(s.texts().back().page, s.pages());
  // Every page with rows has its own header band.
  EXPECT_GE(s.calls_of(Op::FillSolid).size(), 2u);
  // However many pages there are, they belong to one print job, which is ended once.
  EXPECT_EQ(s.calls_of(Op::EndDoc).size(), 1u);
}

TEST_F(A4Test, FormalInvoiceFailuresReachTheCaller) {
  // The hook runs when a printer is opened and makes the end of the page fail. The error must
  // reach the caller as a PrintError, and the job already begun must be aborted exactly once.
  printers_->on_open = [](RecordingSurface& s) { s.fail_on(Op::EndPage); };
  EXPECT_THROW(printing::print_formal_invoice(invoice(2), "", "", *printers_),
               platform::PrintError);
  EXPECT_EQ(surface().calls_of(Op::AbortDoc).size(), 1u);
  // The hook has to be cleared first; otherwise the later prints would still fail at the end of
  // their page, whatever printer name they were given.
  printers_->on_open = nullptr;
  EXPECT_THROW(printing::print_formal_invoice(invoice(1), "Nope", "", *printers_),
               platform::PrintError);
  // A caller's printer wins over the setting; an output file goes to the document start.
  printing::print_formal_invoice(invoice(1), "XP-80", "/tmp/x.pdf", *printers_);
  EXPECT_EQ(printers_->opened_names().back(), "XP-80");
  // The first call recorded is the start of the document, which carries the output path. The
  // surface only records, so the test looks for the path there and not for a file.
  EXPECT_EQ(printers_->opened().back()->calls().front().output_path, "/tmp/x.pdf");
}

TEST_F(A4Test, AmountInWordsThatWrapsPastTheBoxMakesTheBoxTaller) {
  set_language("fr");
  printing::InvoiceSale sale = invoice_record(1);
  // Only the total is changed, not the line, so the long amount in words also shows that the
  // wording comes from the sale's total and not from the sum of its lines, which is still 25.0.
  sale.totals.total = 987654321.99;
  printing::print_formal_invoice(printing::build_invoice_document(sale), "", "", *printers_);
  const RecordingSurface& s = surface();
  const QString text = amount_to_words(987654321.99, "fr");
  const auto& words = s.text_call(text);
  // A second surface with the same font measures the height the words need at the width they were
  // given. The standard box leaves 328 - 100 - 11 = 217 px for them. The box must grow beyond that
  // while the last text on the page still ends above the bottom margin.
  RecordingSurface probe(300);
  probe.select_font(words.font);
  const int need = probe.measure_text_height(text, words.rect, 0x10);
  EXPECT_GT(need, 328 - 100 - 11);  // more than the standard box holds
  EXPECT_GE(words.rect.height(), need);
  EXPECT_LE(s.texts().back().rect.bottom, 3330);
}

}  // namespace
}  // namespace pos::test
