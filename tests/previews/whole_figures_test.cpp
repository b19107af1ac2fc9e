// The previews of a sale of a long-named product in the millions, at every till size and in each
// language: the document fits its window's width (nothing to scroll sideways to), every figure
// and text shows whole, and the name wraps within its column. With figures of unequal widths,
// each figure column is one edge and one width from its heading down.
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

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
       .customer = {.name = QString::fromUtf8(kCabinetSupplier)},
       .lines =
           {{QString::fromUtf8(kCabinetName), 1, kCabinetPrice, kCabinetPrice, {}}},
       .totals = {.total = kCabinetPrice, .paid = kCabinetPrice},
       .payment_label = QStringLiteral("Espèces")});
}

using Open = std::function<previews::BasePreviewWindow*(QWidget*, const printing::InvoiceDocument&,
                                                        platform::PrinterSystem&)>;

previews::BasePreviewWindow* open_receipt(QWidget* w, const printing::InvoiceDocument& d,
                                          platform::PrinterSystem& p) {
  return new previews::ReceiptPreviewWindow(w, d, p);
}
previews::BasePreviewWindow* open_formal_invoice(QWidget* w, const printing::InvoiceDocument& d,
                                                 platform::PrinterSystem& p) {
  return new previews::FormalInvoicePreviewWindow(w, d, p);
}
previews::BasePreviewWindow* open_delivery_slip(QWidget* w, const printing::InvoiceDocument& d,
                                                platform::PrinterSystem& p) {
  return new previews::DeliveryReceiptPreviewWindow(w, d, p);
}

class WholeFiguresTest : public PreviewTest {};

TEST_F(WholeFiguresTest, APreviewShowsEveryFigureWholeAtEveryTillSize) {
  const std::pair<const char*, Open> previews_[] = {
      {"receipt", open_receipt},
      {"formal invoice", open_formal_invoice},
      {"delivery slip", open_delivery_slip},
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
        QLabel* name = find_label(p->scroll(), QString::fromUtf8(kCabinetName));
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(name->wordWrap());
        p->close_modal();
        settle();
      }
    }
  }
}

// A sale whose figures differ in width from line to line, the widest on the first line and
// neither the widest nor the narrowest on the last.
printing::InvoiceDocument uneven_sale() {
  return printing::build_invoice_document(
      {.id = "513",
       .date = QStringLiteral("2025-03-01 14:05:09"),
       .customer = {.name = QStringLiteral("Karim")},
       .lines = {{QStringLiteral("Dates"), 1200, 1250000, 1500000000, {}},
                 {QStringLiteral("Tea"), 2, 3.5, 7, {}},
                 {QStringLiteral("Honey"), 15, 480, 7200, {}}},
       .totals = {.total = 1500007207, .paid = 1500007207}});
}

// The cells of the item table's heading, then of each of its lines, each row's from the reading
// start.
std::vector<std::vector<QLabel*>> table_rows(QWidget* body, bool ltr) {
  std::vector<QWidget*> frames;
  for (const char* heading : {"table_heading", "heading_row"})
    for (QWidget* frame : body->findChildren<QWidget*>(heading)) frames.push_back(frame);
  for (QWidget* frame : body->findChildren<QWidget*>("item_row")) frames.push_back(frame);
  std::vector<std::vector<QLabel*>> rows;
  for (QWidget* frame : frames) {
    QList<QLabel*> cells = frame->findChildren<QLabel*>();
    std::sort(cells.begin(), cells.end(), [&](QLabel* a, QLabel* b) {
      return ltr ? left_in(a, body) < left_in(b, body) : right_in(a, body) > right_in(b, body);
    });
    rows.emplace_back(cells.begin(), cells.end());
  }
  return rows;
}

// Each figure column of a preview's item table, heading included, stands on one edge and is one
// width, as wide as its widest figure: every cell of it shows its text whole, whichever line
// holds the widest.
TEST_F(WholeFiguresTest, EachFigureColumnIsAsWideAsItsWidestFigureOnEveryLine) {
  const std::pair<const char*, Open> previews_[] = {
      {"receipt", open_receipt},
      {"formal invoice", open_formal_invoice},
  };
  ASSERT_TRUE(show_on_screen(window_.get(), QSize(1366, 768)));
  for (const char* lang : {"en", "ar"}) {
    set_language(lang);
    const bool ltr = QLatin1String(lang) == QLatin1String("en");
    const printing::InvoiceDocument sale = uneven_sale();
    for (const auto& [what, open] : previews_) {
      SCOPED_TRACE(std::string(what) + " " + lang);
      previews::BasePreviewWindow* p = open(window_.get(), sale, *printers_);
      settle();
      QWidget* body = p->scroll();
      const std::vector<std::vector<QLabel*>> rows = table_rows(body, ltr);
      ASSERT_EQ(rows.size(), 1 + sale.lines.size());
      int figure_columns = 0;
      for (size_t c = 0; c < rows[0].size(); ++c) {
        // The name wraps in what the figures leave.
        if (rows[0][c]->wordWrap()) continue;
        ++figure_columns;
        const QLabel* heading = rows[0][c];
        for (const std::vector<QLabel*>& row : rows) {
          ASSERT_EQ(row.size(), rows[0].size());
          const QLabel* cell = row[c];
          const std::string text = cell->text().toStdString();
          EXPECT_EQ(left_in(cell, body), left_in(heading, body)) << text;
          EXPECT_EQ(cell->width(), heading->width()) << text;
          EXPECT_GE(cell->width(), cell->fontMetrics().horizontalAdvance(cell->text())) << text;
        }
      }
      // Quantity, price and total; the formal invoice's index and unit too.
      EXPECT_GE(figure_columns, 3);
      p->close_modal();
      settle();
    }
  }
}

}  // namespace
}  // namespace pos::test
