/*
 * Lays out the products page, its columns dialog and its picture viewer in each audited language
 * and window size, and collects the layout problems found. One pass builds a new page, audits it
 * bare, then opens and closes each dialog in turn, with events flushed in between so that the
 * layout has settled.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>

#include "products/product_image_viewer.h"
#include "products/products_columns_dialog.h"
#include "products/search_row.h"
#include "products_widget_fixture.h"
#include "support/layout_audit.h"
#include "support/long_texts_shop.h"
#include "support/widget_test_util.h"

namespace pos::test {
namespace {

TEST_F(ProductsWidgetTest, ThePageAndItsDialogsFitTillScreensInBothDirections) {
  // The viewer needs a readable file; without one it would not open and there would be nothing to
  // audit.
  QImage image(900, 600, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  ASSERT_TRUE(image.save(dir->file("p.png")));
  add_product("1", "Apple", {{"image_path", dir->file("p.png")}, {"expiry_date", "2026-01-01"}});
  add_product("2", QString::fromUtf8("تفاح أحمر طويل الاسم جدا"), {{"stock", 1}});
  // Long names in every language, prices and stocks in the thousands, a long category.
  seed_long_texts_shop();
  for (const char* lang : kAuditLanguages) {
    for (const QSize& size : kAuditSizes) {
      products::ProductsListTab* page = make_page(lang);
      ASSERT_TRUE(show_on_screen(window.get(), size));
      flush_events();
      QStringList problems = audit_layout(window.get());
      EXPECT_TRUE(problems.isEmpty()) << lang << " " << size.width() << " page\n"
                                      << problems.join('\n').toStdString();

      page->open_columns_dialog();
      flush_events();
      problems = audit_layout(window.get());
      EXPECT_TRUE(problems.isEmpty()) << lang << " " << size.width() << " columns\n"
                                      << problems.join('\n').toStdString();
      // Closed before the viewer opens, so that each audit sees one dialog over the page.
      page->columns_dialog()->close_modal();
      flush_events();

      page->view_product_image_v2(row_of(page, "1"));
      flush_events();
      ASSERT_NE(page->image_viewer(), nullptr);
      problems = audit_layout(window.get());
      EXPECT_TRUE(problems.isEmpty()) << lang << " " << size.width() << " viewer\n"
                                      << problems.join('\n').toStdString();
      page->image_viewer()->close_modal();
      flush_events();
      // Closing the last dialog has to put the focus back in the search field, ready for typing.
      EXPECT_TRUE(page->search_row()->search_entry()->hasFocus()) << lang << size.width();
    }
  }
}

}  // namespace
}  // namespace pos::test
