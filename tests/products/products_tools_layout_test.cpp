/*
 * Walks the products page, its filter dialog and a progress dialog through each audited language
 * and screen size, and fails on any problem the layout audit lists. Each pass builds a new page
 * and closes one dialog before it shows the next, so every audit sees at most one of them over the
 * page.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "core/translator.h"
#include "products/advanced_filter_dialog.h"
#include "products/search_row.h"
#include "products/tools_progress_dialog.h"
#include "products_widget_fixture.h"
#include "support/layout_audit.h"
#include "support/long_texts_shop.h"
#include "support/widget_test_util.h"

namespace pos::test {
namespace {

TEST_F(ProductsWidgetTest, TheToolsDialogsFitTillScreensInBothDirections) {
  add_product("1", "Apple");
  // The filter's drop-downs hold the long category.
  seed_long_texts_shop();
  for (const char* lang : kAuditLanguages) {
    for (const QSize& size : kAuditSizes) {
      products::ProductsListTab* page = make_page(lang);
      ASSERT_TRUE(show_on_screen(window.get(), size));
      flush_events();
      // Leads the failure messages, as the same checks run for each pair: "en" at a width of 1366
      // gives "en 1366 ".
      const QString where = QStringLiteral("%1 %2 ").arg(lang).arg(size.width());
      QStringList problems = audit_layout(window.get());
      EXPECT_TRUE(problems.isEmpty()) << (where + "page\n" + problems.join('\n')).toStdString();

      page->advanced_filter_dialog();
      flush_events();
      ASSERT_NE(page->filter_dialog(), nullptr);
      EXPECT_TRUE(page->filter_dialog()->category_combo()->hasFocus()) << where.toStdString();
      problems = audit_layout(window.get());
      EXPECT_TRUE(problems.isEmpty()) << (where + "filter\n" + problems.join('\n')).toStdString();
      page->filter_dialog()->close_modal();
      flush_events();
      EXPECT_TRUE(page->search_row()->search_entry()->hasFocus()) << where.toStdString();

      auto* progress = new products::ToolsProgressDialog(
          page, _("pt_import_excel"), _("pt_import_running"), QStringLiteral("pt_import_progress"));
      // One step short of the total, with five and six digits, so the audit sees a late state
      // instead of an empty start.
      progress->set_progress(99999, 100000);
      flush_events();
      problems = audit_layout(window.get());
      EXPECT_TRUE(problems.isEmpty()) << (where + "progress\n" + problems.join('\n')).toStdString();
      progress->close_modal();
      flush_events();
    }
  }
}

}  // namespace
}  // namespace pos::test
