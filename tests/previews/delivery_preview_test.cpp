// The delivery note drawn on screen: quantities and names only, the acknowledgement naming the
// customer, and its mirrored layout.
#include "previews/delivery_preview.h"

#include <algorithm>

#include "core/translator.h"
#include "preview_fixture.h"
#include "ui/logic/bidi_text.h"

namespace pos::test {
namespace {

// Opens the note for a sale and reads its widgets back as plain data, so the tests compare texts
// and order instead of pixels. The helpers search below the body they are given; the tests pass
// p->scroll(), which keeps labels elsewhere in the window out of the results.
class DeliveryPreviewTest : public PreviewTest {
 protected:
  previews::DeliveryReceiptPreviewWindow* open(const printing::InvoiceDocument& sale) {
    auto* p = new previews::DeliveryReceiptPreviewWindow(window_.get(), sale, *printers_);
    // Callers read positions and widths straight from the returned window, so pending layout work
    // has to come first.
    settle();
    return p;
  }
  // (quantity, name) of each item row, in order.
  static std::vector<std::pair<QString, QString>> rows(QWidget* body) {
    std::vector<std::pair<QString, QString>> out;
    // findChildren follows the object tree, not the screen, so this is the order in which the rows
    // were added. Each row must hold labels named qty and name, since both pointers are used at
    // once.
    for (QWidget* row : body->findChildren<QWidget*>("item_row"))
      out.emplace_back(row->findChild<QLabel*>("qty")->text(),
                       row->findChild<QLabel*>("name")->text());
    return out;
  }
  // Labels of the body from top to bottom.
  static QStringList top_to_bottom(QWidget* body) {
    auto labels = body->findChildren<QLabel*>();
    // Labels sit in nested widgets, and their own y counts from their parent; mapTo brings them
    // all to the body's coordinates. The stable sort leaves labels at equal height, such as two
    // cells of one row, in tree order.
    std::stable_sort(labels.begin(), labels.end(), [body](QLabel* a, QLabel* b) {
      return a->mapTo(body, QPoint()).y() < b->mapTo(body, QPoint()).y();
    });
    QStringList texts;
    for (QLabel* l : labels) texts << l->text();
    return texts;
  }
};

TEST_F(DeliveryPreviewTest, ShowsTheGoodsAndTheCustomerInEachLanguage) {
  set_setting("store_name", "Épicerie du Port");
  printing::InvoiceSale sale = saved_sale_record();
  // The same product twice stays two rows; nothing is summed.
  sale.lines.push_back({QStringLiteral("Thé vert"), 1.5, 150.0, 225.0, {}});
  for (const char* lang : {"en", "fr", "ar"}) {
    SCOPED_TRACE(lang);
    // The language is set before the window is built and before the expected texts are looked up,
    // so both sides use the same one.
    set_language(lang);
    auto* p = open(printing::build_invoice_document(sale));
    const QStringList texts = top_to_bottom(p->scroll());
    const QStringList head = {"Épicerie du Port", _("delivery_receipt_title"),
                              _("date", {isolated_dates("2025-03-01 14:05:09")}),
                              _("delivery_confirm_text", {"Société Benali"})};
    EXPECT_EQ(texts.mid(0, 4), head);
    EXPECT_EQ(texts.last(), _("delivery_signature_label"));
    // Merged lines would show a single Thé vert row of 3.5 instead of 2.0 and 1.5.
    EXPECT_EQ(rows(p->scroll()),
              (std::vector<std::pair<QString, QString>>{
                  {"2.0", "Thé vert"}, {"3.0", "Sucre 1kg"}, {"1.5", "Thé vert"}}));
    // No prices, totals or sale number on a delivery note.
    for (const char* hidden : {"150.0", "300.0", "1234.5", "4003.5", "#15"})
      for (const QString& t : texts) EXPECT_FALSE(t.contains(hidden)) << t.toStdString();
    p->close_modal();
    settle();
  }
}

// The wording is spelled out here because a comparison through _() would still pass if a
// translation changed: both sides would change together.
TEST_F(DeliveryPreviewTest, EnglishNoteReadsAsWritten) {
  auto* p = open(saved_sale());
  const QStringList texts = top_to_bottom(p->scroll());
  // No store name set: the note starts with its title.
  EXPECT_EQ(texts.mid(0, 3),
            (QStringList{"Goods Delivery Slip", "Date: " + isolated_dates("2025-03-01 14:05:09"),
                         "We acknowledge delivery of the following goods to: Société Benali"}));
  EXPECT_TRUE(texts.contains("Qty"));
  EXPECT_TRUE(texts.contains("Product"));
}

TEST_F(DeliveryPreviewTest, QuantityColumnAndLinesStartAtTheReadingSide) {
  for (const char* lang : {"en", "ar"}) {
    SCOPED_TRACE(lang);
    set_language(lang);
    const bool ltr = QString(lang) == "en";
    auto* p = open(saved_sale());
    QWidget* body = p->scroll();
    for (QWidget* row : body->findChildren<QWidget*>("item_row")) {
      QLabel* qty = row->findChild<QLabel*>("qty");
      QLabel* name = row->findChild<QLabel*>("name");
      // Both sides are booleans: in English the quantity must be left of the name, and in Arabic
      // it must not be.
      EXPECT_EQ(ltr, left_in(qty, row) < left_in(name, row));
      // The mask drops the vertical flags, so only the horizontal side is compared.
      EXPECT_EQ(name->alignment() & (Qt::AlignLeft | Qt::AlignRight),
                ltr ? Qt::AlignLeft : Qt::AlignRight);
      // The name fills what the quantity cell leaves.
      EXPECT_GE(name->width(), row->width() - qty->width() - 30);
    }
    // Found by its translated text, so the language must still be the one the window was opened
    // in.
    QLabel* signature = find_label(body, _("delivery_signature_label"));
    // The 25 pixel margin is measured from the side where reading starts: in a body 600 wide, the
    // Arabic label ends at 575.
    if (ltr)
      EXPECT_EQ(left_in(signature, body), 25);
    else
      EXPECT_EQ(right_in(signature, body), body->width() - 25);
    p->close_modal();
    settle();
  }
}

// With no lines and no customer name the note must still be complete: the acknowledgement falls
// back to Cash Customer, and the signature stays last.
TEST_F(DeliveryPreviewTest, NoItemsLeaveTheHeadingFollowedByTheSignature) {
  printing::InvoiceSale sale = saved_sale_record();
  sale.lines.clear();
  sale.customer.name.clear();
  auto* p = open(printing::build_invoice_document(sale));
  EXPECT_TRUE(p->scroll()->findChildren<QWidget*>("item_row").isEmpty());
  const QStringList texts = top_to_bottom(p->scroll());
  EXPECT_TRUE(texts.contains("We acknowledge delivery of the following goods to: Cash Customer"));
  EXPECT_EQ(texts.last(), _("delivery_signature_label"));
}

}  // namespace
}  // namespace pos::test
