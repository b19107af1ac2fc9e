// The previews of a sale of a long-named product in the millions, at every till size and in each
// language: the document fits its window's width (nothing to scroll sideways to), every figure
// and text shows whole, and the name wraps within its column.
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <functional>

#include "core/translator.h"
#include "preview_fixture.h"
#include "previews/delivery_preview.h"
#include "previews/formal_invoice_preview.h"
#include "previews/receipt_preview.h"
#include "support/layout_audit.h"
#include "support/long_texts_shop.h"

namespace pos::test {
namespace {

printing::InvoiceDocument cabinet_sale() {
  return printing::build_invoice_document(
      {.id = "512",
       .date = QString::fromUtf8(kLongDate),
       .customer = {.name = QString::fromUtf8(kLongCompanyName)},
       .lines =
           {{QString::fromUtf8(kLongProductName), 1, kLongProductPrice, kLongProductPrice, {}}},
       .totals = {.total = kLongProductPrice, .paid = kLongProductPrice},
       .payment_label = QStringLiteral("Espèces")});
}

using Open = std::function<previews::BasePreviewWindow*(QWidget*, const printing::InvoiceDocument&,
                                                        platform::PrinterSystem&)>;

class WholeFiguresTest : public PreviewTest {};

TEST_F(WholeFiguresTest, APreviewShowsEveryFigureWholeAtEveryTillSize) {
  const std::pair<const char*, Open> previews_[] = {
      {"receipt",
       [](QWidget* w, const printing::InvoiceDocument& d, platform::PrinterSystem& p) {
         return new previews::ReceiptPreviewWindow(w, d, p);
       }},
      {"formal invoice",
       [](QWidget* w, const printing::InvoiceDocument& d, platform::PrinterSystem& p) {
         return new previews::FormalInvoicePreviewWindow(w, d, p);
       }},
      {"delivery slip",
       [](QWidget* w, const printing::InvoiceDocument& d, platform::PrinterSystem& p) {
         return new previews::DeliveryReceiptPreviewWindow(w, d, p);
       }},
  };
  // The shop's own long name, address and identifiers head the documents.
  seed_long_texts_shop();
  for (const char* lang : kAuditLanguages) {
    set_language(lang);
    const printing::InvoiceDocument sale = cabinet_sale();
    for (const QSize& size : kAuditSizes) {
      ASSERT_TRUE(show_on_screen(window_.get(), size));
      for (const auto& [what, open] : previews_) {
        const std::string trace = std::string(what) + " " + lang + " " +
                                  std::to_string(size.width()) + "x" +
                                  std::to_string(size.height());
        SCOPED_TRACE(trace);
        previews::BasePreviewWindow* p = open(window_.get(), sale, *printers_);
        settle();
        expect_layout_clean(window_.get(), trace);
        // Nothing lies beside the shown part: the body is as wide as its view.
        QWidget* view = p->scroll_area()->viewport();
        EXPECT_EQ(p->scroll_area()->horizontalScrollBar()->maximum(), 0);
        EXPECT_LE(p->scroll()->width(), view->width());
        for (QLabel* label : p->scroll()->findChildren<QLabel*>()) {
          if (!label->isVisibleTo(p->scroll()) || label->text().isEmpty()) continue;
          const QString text = label->text();
          const QPoint at = label->mapTo(view, QPoint(0, 0));
          EXPECT_GE(at.x(), 0) << text.toStdString();
          EXPECT_LE(at.x() + label->width(), view->width()) << text.toStdString();
          // Whole: on one line as wide as its text, or wrapped into the lines it needs.
          if (label->wordWrap())
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << text.toStdString();
          else
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(text))
                << text.toStdString();
        }
        // The name keeps to its column, over as many lines as it takes.
        QLabel* name = find_label(p->scroll(), QString::fromUtf8(kLongProductName));
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(name->wordWrap());
        p->close_modal();
        settle();
      }
    }
  }
}

}  // namespace
}  // namespace pos::test
