// The formal invoice drawn on screen: header, title, customer box with the payment wording,
// item rows, the crossed-out empty rows, the tax breakdown, the amount in words and the footer.
#include "previews/formal_invoice_preview.h"

#include <QResizeEvent>
#include <algorithm>

#include "core/colon_label.h"
#include "core/format.h"
#include "core/number_to_words.h"
#include "core/translator.h"
#include "preview_fixture.h"
#include "printing/logic/print_primitives.h"
#include "printing/logic/tax_breakdown.h"

namespace pos::test {
namespace {

using previews::DiagonalCanvas;

// Adds to the shared fixture what the formal invoice needs: opening its window and reading the
// drawn labels back by object name. The checks depend on the names the preview gives its widgets,
// such as "item_row" or "client_near", so renaming one there breaks tests here.
class FormalInvoicePreviewTest : public PreviewTest {
 protected:
  // The window is created over the fixture's main window with its recording printers. Settling
  // before the return lets the layouts run, so that callers can read positions and heights at
  // once. Settings and language must be in place before the document passed in is built.
  previews::FormalInvoicePreviewWindow* open(const printing::InvoiceDocument& sale) {
    auto* p = new previews::FormalInvoicePreviewWindow(window_.get(), sale, *printers_);
    settle();
    return p;
  }
  // Settling after the close runs the pending deletions, so a loop that opens one preview per case
  // starts the next case without the previous window.
  void close(previews::BasePreviewWindow* p) {
    p->close_modal();
    settle();
  }
  // A widget that is not found gives a one-entry list with its name instead of a null dereference.
  // A comparison then fails with "<missing words_box>" in its message, and a check for an empty
  // list fails too.
  static QStringList texts_in(QWidget* body, const char* name) {
    QWidget* w = body->findChild<QWidget*>(name);
    return w ? label_texts(w) : QStringList{"<missing " + QString(name) + ">"};
  }
  // Reads the six columns in logical order, whatever side they are drawn on. The heading row uses
  // the same object names as the item rows, so this works for both. All six labels must exist in
  // the row, as their text is read without a null check.
  static QStringList cells(QWidget* row) {
    QStringList out;
    for (const char* name : {"idx", "name", "qty", "unit", "price", "total"})
      out << row->findChild<QLabel*>(name)->text();
    return out;
  }
  // Replaces the two sample lines by n lines named P0, P1 and so on; n = 0 gives a sale without
  // lines. The totals stay those of the saved sale, 4003.5, so this suits checks of rows and not
  // of amounts.
  static printing::InvoiceDocument sale_with_items(int n) {
    printing::InvoiceSale sale = saved_sale_record();
    sale.lines.clear();
    for (int i = 0; i < n; ++i) sale.lines.push_back({QString("P%1").arg(i), 1.0, 1.0, 1.0, {}});
    return printing::build_invoice_document(sale);
  }
};

// The saved sale paid in full: a cash sale, and its invoice says so (one left partly unpaid
// was sold on credit).
printing::InvoiceDocument paid_in_full() {
  printing::InvoiceSale sale = saved_sale_record();
  // Raises the paid amount from 4000.0 to the full 4003.5. The record's remaining amount keeps its
  // 3.5.
  sale.totals.paid = sale.totals.total;
  return printing::build_invoice_document(sale);
}

TEST_F(FormalInvoicePreviewTest, EnglishInvoiceShowsEveryPart) {
  // All store settings are written before paid_in_full() builds the document below, because the
  // builder works with the settings as they are at that moment.
  set_setting("store_name", "Épicerie du Port");
  set_setting("commercial_register_no", "31/00-0012345B19");
  set_setting("store_tax_no", "000131001234567");
  set_setting("store_address", "Oran");
  set_setting("statistical_id_no", "0001310012345");
  set_setting("bank_account_no", "00799999000123456789");
  set_setting("store_phone", "0550 12 34 56");
  set_setting("store_email", "contact@example.dz");
  set_setting("invoice_footer", "Merci");
  auto* p = open(paid_in_full());
  QWidget* body = p->scroll();
  // Labels come back in the order of Qt's child tree, so this list checks the order of the lines
  // as well as their text. The six lines are the store name, three in the near column and two in
  // the far one.
  EXPECT_EQ(label_texts(body->findChild<QWidget*>("header_row")),
            (QStringList{"Épicerie du Port", "Trade Register No. (RC): 31/00-0012345B19",
                         "Tax ID No. (NIF): 000131001234567", "Address: Oran",
                         "Statistical ID No. (NIS): 0001310012345",
                         "Bank Account No. (CB): 00799999000123456789"}));
  EXPECT_EQ(texts_in(body, "near_col").size(), 3);
  EXPECT_EQ(texts_in(body, "far_col").size(), 2);
  // The number is the sale's id and the year is the one in its date, 2025-03-01.
  EXPECT_EQ(body->findChild<QLabel*>("title")->text(), "Invoice 15 / 2025");
  EXPECT_EQ(body->findChild<QLabel*>("date")->text(), "Date: 2025-03-01 14:05:09");
  EXPECT_EQ(texts_in(body, "client_near"),
            (QStringList{"Bill To: Société Benali", "Address: 12 rue Didouche, Alger",
                         "Payment Method: Cash"}));
  // An empty NIS leaves no line.
  EXPECT_EQ(texts_in(body, "client_far"), (QStringList{"Trade Register No. (RC): 16/00-1234567B21",
                                                       "Tax ID No. (NIF): 000216001234567"}));
  // The count is asserted, not just expected, because rows[0] and rows[1] are read below.
  const auto rows = body->findChildren<QWidget*>("item_row");
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(cells(body->findChild<QWidget*>("heading_row")),
            (QStringList{"#", "Description", "Qty", "Unit", "Unit Price", "Total"}));
  // Cells show quantities with one decimal and prices with two, without currency or thousands
  // separator: 1234.50 here, against 4,003.50 DZD in the totals box.
  EXPECT_EQ(cells(rows[0]), (QStringList{"1", "Thé vert", "2.0", "Piece", "150.00", "300.00"}));
  EXPECT_EQ(cells(rows[1]), (QStringList{"2", "Sucre 1kg", "3.0", "Piece", "1234.50", "3703.50"}));

  // The tax amounts are computed with the rates from SetUp, 19 and 1 percent, by the printing
  // layer's own function. The test therefore checks that the box shows those figures, not the
  // arithmetic behind them; only the total is written out.
  const auto tax = printing::compute_tax_breakdown(4003.5);
  EXPECT_EQ(texts_in(body, "totals_box"),
            (QStringList{"Total (excl. tax): " + format_currency(tax.total_ht),
                         "VAT (19%): " + format_currency(tax.vat_amount),
                         "Stamp Duty (1%): " + format_currency(tax.timbre_amount),
                         "Total (incl. tax): 4,003.50 DZD"}));
  EXPECT_EQ(texts_in(body, "words_box"),
            (QStringList{"Amount in words", amount_to_words(4003.5, "en")}));
  // The footer is one label: the text, the phone and the e-mail, joined by five spaces.
  EXPECT_EQ(body->findChild<QLabel*>("footer")->text(),
            "Merci     ☎ 0550 12 34 56     ✉ contact@example.dz");
}

TEST_F(FormalInvoicePreviewTest, WordsHeadingsAndPaymentFollowTheLanguage) {
  // The expected texts come from the translator in the current language, so the language is
  // switched before both the preview and the expectations are made.
  for (const char* lang : {"en", "fr", "ar"}) {
    SCOPED_TRACE(lang);
    set_language(lang);
    auto* p = open(paid_in_full());
    QWidget* body = p->scroll();
    EXPECT_EQ(texts_in(body, "words_box"),
              (QStringList{_("inv_amount_in_words"), amount_to_words(4003.5, lang)}));
    // QStringList::contains compares whole entries, so the complete payment line has to match, not
    // just a part of it.
    EXPECT_TRUE(texts_in(body, "client_near")
                    .contains(colon_line(_("inv_payment_method"),
                                         printing::isolated(_("inv_cash_payment")))));
    EXPECT_EQ(body->findChild<QLabel*>("title")->text(), _("inv_facture_title") + " 15 / 2025");
    EXPECT_EQ(body->findChildren<QWidget*>("item_row")[0]->findChild<QLabel*>("unit")->text(),
              _("inv_unit_piece"));
    EXPECT_TRUE(texts_in(body, "totals_box")
                    .contains(colon_line(_("inv_total_ttc"), printing::money(4003.5))));
    close(p);
  }
  // The loop compares the preview with the translator's own output. This literal French heading
  // also pins the wording itself.
  set_language("fr");
  auto* p = open(paid_in_full());
  EXPECT_EQ(texts_in(p->scroll(), "words_box")[0], "Arrêtée la présente facture à la somme de");
}

TEST_F(FormalInvoicePreviewTest, PaymentLabelOfAnyLanguageMapsBackAndAnUnknownOneShowsNothing) {
  struct Case {
    QString stored;
    QString shown;  // empty: no payment line
  };
  // The labels of every language are mapped once for all documents (invoice_document_test);
  // the preview shows the line or leaves it out.
  const Case cases[] = {
      {QStringLiteral("نقدي"), "Cash"},
      {QStringLiteral("Chèque postal"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.toStdString());
    printing::InvoiceSale sale = saved_sale_record();
    // Paid in full, so that the sale counts as a cash sale and the stored label decides what the
    // payment line says.
    sale.totals.paid = sale.totals.total;
    sale.payment_label = c.stored;
    auto* p = open(printing::build_invoice_document(sale));
    const QStringList lines = texts_in(p->scroll(), "client_near");
    // The payment line is looked up by its beginning because the same box also holds the
    // customer's name and address.
    const auto payment = std::find_if(lines.begin(), lines.end(), [](const QString& l) {
      return l.startsWith("Payment Method");
    });
    // For a case without a payment line the search must reach the end. Otherwise a line that is
    // missing is compared as an empty string, so the check fails without dereferencing the end
    // iterator.
    if (c.shown.isEmpty())
      EXPECT_EQ(payment, lines.end()) << payment->toStdString();
    else
      EXPECT_EQ(payment == lines.end() ? QString() : *payment, "Payment Method: " + c.shown);
    close(p);
  }
}

TEST_F(FormalInvoicePreviewTest, EmptyRowsUpToElevenAreCrossedOut) {
  struct Case {
    int items;
    int filler;  // 0: no canvas
  };
  // Each row missing up to eleven adds 30 px: one item leaves ten rows, so 300 px, and ten items
  // leave one row, so 30 px. From eleven items on there is nothing to fill, and fourteen items are
  // still all drawn.
  for (const Case& c : {Case{0, 330}, Case{1, 300}, Case{10, 30}, Case{11, 0}, Case{14, 0}}) {
    SCOPED_TRACE(c.items);
    auto* p = open(sale_with_items(c.items));
    EXPECT_EQ(p->scroll()->findChildren<QWidget*>("item_row").size(), c.items);
    auto* canvas = p->scroll()->findChild<DiagonalCanvas*>();
    // With no rows to fill the canvas must be absent, not merely zero pixels high.
    EXPECT_EQ(canvas != nullptr, c.filler > 0);
    if (canvas) {
      EXPECT_EQ(canvas->height(), c.filler);
      // Laid out: one diagonal across its whole size.
      EXPECT_EQ(canvas->diagonals(), QList<QLine>{QLine(0, 0, canvas->width(), c.filler)});
    }
    close(p);
  }
}

TEST_F(FormalInvoicePreviewTest, ResizingKeepsExactlyOneCornerToCornerDiagonal) {
  // Three items leave eight empty rows, so the canvas is 8 x 30 = 240 px high throughout this
  // test.
  auto* p = open(sale_with_items(3));
  auto* canvas = p->scroll()->findChild<DiagonalCanvas*>();
  ASSERT_NE(canvas, nullptr);
  // The widths go up and down so that both growing and shrinking are covered. After each resize
  // the list must hold a single line for the new width; a line kept from the previous size would
  // make it longer.
  for (int w : {200, 640, 333}) {
    canvas->resize(w, canvas->height());
    EXPECT_EQ(canvas->diagonals(), QList<QLine>{QLine(0, 0, w, 240)});
  }
  // This time the resize starts at the main window and reaches the canvas through the layouts,
  // hence the settle. The expected width is read from the canvas because the layout decides it.
  window_->resize(900, 700);
  settle();
  EXPECT_EQ(canvas->diagonals(), QList<QLine>{QLine(0, 0, canvas->width(), 240)});
}

TEST_F(FormalInvoicePreviewTest, TheLayoutIsMirroredInArabic) {
  // The register number gives the near header column a line and the bank account gives the far one
  // a line, so both columns have content whose position can be compared.
  set_setting("commercial_register_no", "31/00-0012345B19");
  set_setting("bank_account_no", "00799999000123456789");
  for (const char* lang : {"en", "ar"}) {
    SCOPED_TRACE(lang);
    set_language(lang);
    const bool ltr = QString(lang) == "en";
    auto* p = open(saved_sale());
    QWidget* body = p->scroll();
    // Takes the left edge of the first widget with that name, measured inside the scrolled body.
    // The widget must exist.
    const auto x = [body](const char* name) {
      return left_in(body->findChild<QWidget*>(name), body);
    };
    // One comparison serves both directions: in English the title must be left of the date, and in
    // Arabic the same condition must be false.
    EXPECT_EQ(ltr, x("title") < x("date"));
    EXPECT_EQ(ltr, x("near_col") < x("far_col"));
    EXPECT_EQ(ltr, x("client_near") < x("client_far"));
    EXPECT_EQ(ltr, x("words_box") < x("totals_box"));
    EXPECT_EQ(ltr, x("idx") < x("total"));
    // Index, description, quantity, unit, unit price, total from the start edge.
    QWidget* row = body->findChildren<QWidget*>("item_row")[0];
    // Collects the left edges in logical column order. In Arabic they run from right to left, so
    // the list is reversed before it is checked for ascending order.
    std::vector<int> xs;
    for (const char* name : {"idx", "name", "qty", "unit", "price", "total"})
      xs.push_back(left_in(row->findChild<QLabel*>(name), row));
    if (!ltr) std::reverse(xs.begin(), xs.end());
    EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end()));
    // 12 px between the two boxes, none at the outer edges, equally tall.
    QWidget* totals = body->findChild<QWidget*>("totals_box");
    QWidget* words = body->findChild<QWidget*>("words_box");
    // From here on the boxes are named by their place on screen, so the gap and edge checks are
    // the same for both languages: the amount in words is on the left in English and on the right
    // in Arabic.
    QWidget* left_box = ltr ? words : totals;
    QWidget* right_box = ltr ? totals : words;
    EXPECT_EQ(left_in(right_box, body) - right_in(left_box, body), 12);
    EXPECT_EQ(left_box->height(), right_box->height());
    QWidget* boxes_row = body->findChild<QWidget*>("boxes_row");
    EXPECT_EQ(left_in(left_box, boxes_row), 0);
    EXPECT_EQ(right_in(right_box, boxes_row), boxes_row->width());
    // Masks out the vertical flags, so only the horizontal alignment of the words is compared.
    EXPECT_EQ(
        body->findChild<QLabel*>("words_text")->alignment() & (Qt::AlignLeft | Qt::AlignRight),
        ltr ? Qt::AlignLeft : Qt::AlignRight);
    close(p);
  }
}

// Taxes at a zero rate are still drawn, as lines of 0.00 DZD, unlike missing identifiers, whose
// lines are left out. With nothing to take off, both totals read 4,003.50 DZD.
TEST_F(FormalInvoicePreviewTest, ZeroRatesShowZeroTaxAndTheTotalBeforeTaxEqualsTheTotal) {
  set_setting("vat_percentage", "0");
  set_setting("stamp_duty_percentage", "");
  auto* p = open(saved_sale());
  EXPECT_EQ(texts_in(p->scroll(), "totals_box"),
            (QStringList{"Total (excl. tax): 4,003.50 DZD", "VAT (0%): 0.00 DZD",
                         "Stamp Duty (0%): 0.00 DZD", "Total (incl. tax): 4,003.50 DZD"}));
}

TEST_F(FormalInvoicePreviewTest, MissingOptionalValuesLeaveNoLines) {
  // Only the date is given; number, customer and lines keep their defaults. "25" holds no
  // four-digit year, so the title has nothing on either side of the slash.
  auto* p = open(printing::build_invoice_document({.date = QStringLiteral("25")}));
  QWidget* body = p->scroll();
  // Header without store name and identifiers, title ending after " / ".
  EXPECT_TRUE(label_texts(body->findChild<QWidget*>("header_row")).isEmpty());
  EXPECT_EQ(body->findChild<QLabel*>("title")->text(), "Invoice  / ");
  // A sale without a customer name is the walk-in customer's.
  EXPECT_EQ(texts_in(body, "client_near"), QStringList{"Bill To: Cash Customer"});
  EXPECT_TRUE(texts_in(body, "client_far").isEmpty());
  // Footer and logo labels are not created at all when there is nothing to show, so the lookup
  // gives null rather than an empty label.
  EXPECT_EQ(body->findChild<QLabel*>("footer"), nullptr);
  EXPECT_EQ(body->findChild<QLabel*>("logo"), nullptr);
  // No items leave all eleven rows to cross out: 11 x 30 = 330 px.
  EXPECT_EQ(body->findChild<DiagonalCanvas*>()->height(), 330);
}

TEST_F(FormalInvoicePreviewTest, FooterPartsAndTheDefaultThankYouInTheInterfaceLanguage) {
  // A stored footer equal to the Arabic default counts as the default and is shown in the
  // interface language, English here. Any other text, such as the French one below, appears as it
  // was typed.
  const QString arabic_default = *translator().text("ar", "inv_default_footer_text");
  struct Case {
    QString footer, phone, email, shown;  // shown empty: no footer label
  };
  const Case cases[] = {
      {"", "", "", ""},
      {"", "0550 12 34 56", "", "☎ 0550 12 34 56"},
      {arabic_default, "", "", "Thank you for visiting us"},
      {"Merci de votre visite", "", "a@b.dz", "Merci de votre visite     ✉ a@b.dz"},
  };
  for (const Case& c : cases) {
    // The three settings are written anew in each case before saved_sale() builds the document, so
    // no part of an earlier footer carries over.
    set_setting("invoice_footer", c.footer);
    set_setting("store_phone", c.phone);
    set_setting("store_email", c.email);
    auto* p = open(saved_sale());
    QLabel* footer = p->scroll()->findChild<QLabel*>("footer");
    // A missing label is read as an empty string, which is what the first case expects.
    EXPECT_EQ(footer ? footer->text() : QString(), c.shown);
    close(p);
  }
}

TEST_F(FormalInvoicePreviewTest, TheStoreLogoStandsAtTheStartOfTheHeader) {
  // 340 x 100 px is wider than the header allows. Scaled to a width of 85, a quarter, it becomes
  // 25 px high, the size checked below.
  QImage logo(340, 100, QImage::Format_RGB32);
  logo.fill(Qt::red);
  logo.save(dir_->file("logo.png"));
  set_setting("store_logo", dir_->file("logo.png"));
  set_setting("store_name", "Épicerie du Port");
  for (const char* lang : {"en", "ar"}) {
    SCOPED_TRACE(lang);
    set_language(lang);
    auto* p = open(saved_sale());
    QWidget* header = p->scroll()->findChild<QWidget*>("header_row");
    auto* label = header->findChild<QLabel*>("logo");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->pixmap().size(), QSize(85, 25));
    QWidget* text_col = header->findChild<QWidget*>("header_text_col");
    // 18 px kept free on the logo's right side in both directions.
    if (QString(lang) == "en") {
      // In English the logo touches the left edge and the 18 px separate it from the text column.
      EXPECT_EQ(left_in(label, header), 0);
      EXPECT_EQ(left_in(text_col, header) - right_in(label, header), 18);
    } else {
      // In Arabic the logo is on the right, so the same 18 px lie between it and the header's
      // edge, and the text column touches the logo.
      EXPECT_EQ(header->width() - right_in(label, header), 18);
      EXPECT_EQ(right_in(text_col, header), left_in(label, header));
    }
    close(p);
  }
}

}  // namespace
}  // namespace pos::test
