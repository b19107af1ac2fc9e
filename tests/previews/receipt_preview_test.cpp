// The receipt drawn on screen: its lines in the three languages, the sides they sit on, and the
// two kinds of mapping it is given (saved sale, fresh cart sale).
#include "previews/receipt_preview.h"

#include <QBoxLayout>

#include "core/colon_label.h"
#include "core/db.h"
#include "core/format.h"
#include "core/translator.h"
#include "preview_fixture.h"
#include "ui/arabic_label.h"
#include "ui/logic/bidi_text.h"

namespace pos::test {
namespace {

class ReceiptPreviewTest : public PreviewTest {
 protected:
  previews::ReceiptPreviewWindow* open(const printing::InvoiceDocument& sale) {
    auto* p = new previews::ReceiptPreviewWindow(window_.get(), sale, *printers_);
    settle();
    return p;
  }
  // The cells of each item row, from the left edge.
  static std::vector<QStringList> rows_left_to_right(QWidget* body) {
    std::vector<QStringList> rows;
    for (QWidget* row : body->findChildren<QWidget*>("item_row")) {
      auto cells = row->findChildren<QLabel*>();
      std::sort(cells.begin(), cells.end(),
                [row](QLabel* a, QLabel* b) { return left_in(a, row) < left_in(b, row); });
      QStringList texts;
      for (QLabel* c : cells) texts << c->text();
      rows.push_back(texts);
    }
    return rows;
  }
  // The amount shown on a totals row.
  static QString amount_of(QWidget* body, const char* key) {
    QWidget* line = body->findChild<QWidget*>(key);
    if (!line) return "<no line>";
    auto* amount = line->findChild<ArabicLabel*>();
    return amount ? amount->text() : "<no amount>";
  }
};

TEST_F(ReceiptPreviewTest, ShowsTheSaleInEachLanguage) {
  set_setting("store_name", "Épicerie du Port");
  set_setting("store_phone", "0550 12 34 56");
  set_setting("store_address", "Oran");
  for (const char* lang : {"en", "fr", "ar"}) {
    SCOPED_TRACE(lang);
    set_language(lang);
    auto* p = open(saved_sale());
    const QStringList texts = label_texts(p->scroll());
    const QStringList expected = {
        _("inv_facture_title") + " #15",
        "Épicerie du Port",
        "0550 12 34 56",
        "Oran",
        _("date", {isolated_dates("2025-03-01 14:05:09")}),
        _("customer", {"Société Benali"}),
        _("product"),
        _("quantity"),
        _("price"),
        _("total"),
        colon_label(_("total")),
        _("paid"),
        _("previous_debt_label"),
        _("new_debt_label"),
    };
    for (const QString& e : expected) EXPECT_TRUE(texts.contains(e)) << e.toStdString();
    // Prices and totals with two decimals, as the sale's first print writes them.
    const auto rows = rows_left_to_right(p->scroll());
    ASSERT_EQ(rows.size(), 2u);
    QStringList first = {"Thé vert", "2.0", "150.00", "300.00"};
    if (QString(lang) == "ar") std::reverse(first.begin(), first.end());
    EXPECT_EQ(rows[0], first);
    EXPECT_EQ(amount_of(p->scroll(), "total"), fix_arabic_bidi(format_currency(4003.5)));
    EXPECT_EQ(amount_of(p->scroll(), "paid"), fix_arabic_bidi(format_currency(4000.0)));
    // The saved-sale details give no previous debt.
    EXPECT_EQ(amount_of(p->scroll(), "previous_debt"), fix_arabic_bidi(format_currency(0.0)));
    EXPECT_EQ(amount_of(p->scroll(), "remaining"), fix_arabic_bidi(format_currency(3.5)));
    // Nothing of the formal documents appears on a receipt.
    for (const char* key : {"inv_payment_method", "inv_amount_in_words", "inv_total_ttc"})
      for (const QString& t : texts) EXPECT_FALSE(t.contains(_(key))) << t.toStdString();
    p->close_modal();
    settle();
  }
}

TEST_F(ReceiptPreviewTest, EnglishTextsAndAmountsReadAsTheShopExpects) {
  auto* p = open(saved_sale());
  const QStringList texts = label_texts(p->scroll());
  // The date in its left-to-right fence, as every date in a sentence.
  for (const QString& e :
       QStringList{"Invoice #15", "Date: " + isolated_dates("2025-03-01 14:05:09"),
                   "Customer: Société Benali", "Total:", "Paid:", "Previous Debt:", "New Debt:"})
    EXPECT_TRUE(texts.contains(e)) << e.toStdString();
  EXPECT_EQ(amount_of(p->scroll(), "total"), "4,003.50 DZD");
}

// French sets each colon apart, the one code closes as much as those of the text tables.
TEST_F(ReceiptPreviewTest, FrenchTotalsSetEveryColonApart) {
  set_language("fr");
  auto* p = open(saved_sale());
  const QStringList texts = label_texts(p->scroll());
  for (const char* e : {"Total :", "Payé :", "Dette précédente :", "Nouvelle dette :"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(e))) << e;
  EXPECT_FALSE(texts.contains("Total:"));
  p->close_modal();
  settle();
}

TEST_F(ReceiptPreviewTest, ACartSaleShowsPricesAsTheCartWroteThemAndThePreviousDebt) {
  auto* p = open(cart_sale());
  const auto rows = rows_left_to_right(p->scroll());
  ASSERT_EQ(rows.size(), 1u);
  // The barcode travels with the line but is not shown.
  EXPECT_EQ(rows[0], (QStringList{"Lait", "2.0", "150.00", "300.00"}));
  EXPECT_EQ(amount_of(p->scroll(), "previous_debt"), "1,250.00 DZD");
  EXPECT_EQ(amount_of(p->scroll(), "remaining"), "200.00 DZD");
}

TEST_F(ReceiptPreviewTest, LinesAndColumnsStartAtTheReadingSide) {
  for (const char* lang : {"en", "ar"}) {
    SCOPED_TRACE(lang);
    set_language(lang);
    auto* p = open(saved_sale());
    QWidget* body = p->scroll();
    const int mid = body->width() / 2;
    const bool ltr = QString(lang) == "en";
    QLabel* date = find_label(body, _("date", {isolated_dates("2025-03-01 14:05:09")}));
    QLabel* customer = find_label(body, _("customer", {"Société Benali"}));
    QLabel* title = find_label(body, _("inv_facture_title") + " #15");
    ASSERT_TRUE(date && customer && title);
    // 20 px in from the start edge.
    for (QLabel* line : {date, customer}) {
      if (ltr)
        EXPECT_EQ(left_in(line, body), 20);
      else
        EXPECT_EQ(right_in(line, body), body->width() - 20);
    }
    // Title centred.
    EXPECT_NEAR(left_in(title, body) + title->width() / 2, mid, 2);
    QLabel* product = find_label(body, _("product"));
    QLabel* total = find_label(body, _("total"));
    EXPECT_EQ(ltr, left_in(product, body) < left_in(total, body));
    QWidget* line = body->findChild<QWidget*>("total");
    QLabel* caption = find_label(line, colon_label(_("total")));
    EXPECT_EQ(ltr, left_in(caption, line) < left_in(line->findChild<ArabicLabel*>(), line));
    // Product names keep to the start edge of their cell.
    QLabel* name = find_label(body, "Thé vert");
    EXPECT_EQ(name->alignment() & (Qt::AlignLeft | Qt::AlignRight),
              ltr ? Qt::AlignLeft : Qt::AlignRight);
    p->close_modal();
    settle();
  }
}

TEST_F(ReceiptPreviewTest, MissingValuesTakeTheirDefaultsAndDropTheirLines) {
  set_setting("store_phone", "0550 12 34 56");
  auto* p = open(printing::build_invoice_document({}));
  const QStringList texts = label_texts(p->scroll());
  // One store line, no empty ones; a title ending in " #"; no item rows.
  EXPECT_TRUE(texts.contains("Invoice #"));
  EXPECT_TRUE(texts.contains("0550 12 34 56"));
  EXPECT_TRUE(texts.contains("Date: "));
  // A sale without a customer name is the walk-in customer's.
  EXPECT_TRUE(texts.contains("Customer: Cash Customer"));
  EXPECT_FALSE(texts.contains(""));
  EXPECT_TRUE(p->scroll()->findChildren<QWidget*>("item_row").isEmpty());
  for (const char* key : {"total", "paid", "previous_debt", "remaining"})
    EXPECT_EQ(amount_of(p->scroll(), key), "0.00 DZD") << key;
}

TEST_F(ReceiptPreviewTest, ALongProductNameWidensItsCellInsteadOfBeingCut) {
  printing::InvoiceSale sale = cart_sale_record();
  const QString long_name(60, QLatin1Char('W'));
  sale.lines = {{long_name, 1, 10, 10, {}}};
  auto* p = open(printing::build_invoice_document(sale));
  QLabel* name = find_label(p->scroll(), long_name);
  ASSERT_NE(name, nullptr);
  EXPECT_GT(name->width(), 140);
  EXPECT_GE(name->width(), name->fontMetrics().horizontalAdvance(long_name));
}

}  // namespace
}  // namespace pos::test
