// The purchases and stock page inside the main window: built once, shown again as it was left,
// and whole on every till screen in both directions.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "app/pos_app.h"
#include "app_test_util.h"
#include "core/translator.h"
#include "inventory/inventory_tab.h"
#include "inventory/purchase_footer.h"
#include "inventory/purchase_form.h"
#include "inventory/supplier_row.h"
#include "support/language_guard.h"
#include "support/layout_audit.h"
#include "support/shown_boxes.h"
#include "support/temp_program_dir.h"

namespace pos::test {
namespace {

TEST(InventoryPageTest, KeptAsItWasLeftAndWholeOnTillScreens) {
  TempProgramDir dir;
  ShownBoxes boxes;
  const UserData keeper = employee(QStringLiteral("manager"), {QStringLiteral("inventory")});
  for (const char* lang : kAuditLanguages) {
    LanguageGuard guard(QString::fromLatin1(lang));
    for (const QSize& size : kAuditSizes) {
      SCOPED_TRACE(std::string(lang) + " " + std::to_string(size.width()));
      auto window = loaded_window(keeper, {}, audit_screen(size));
      ASSERT_TRUE(show_on_screen(window.get(), size));
      ASSERT_TRUE(window->show_page("inventory"));
      flush_events();
      auto* page = qobject_cast<inventory::InventoryTab*>(window->tab());
      ASSERT_NE(page, nullptr);
      ASSERT_TRUE(page->allowed());
      expect_layout_clean(window.get());
      EXPECT_TRUE(page->purchase_form()->footer()->save_button()->isVisible());

      // Left with a typed supplier, shown again from the cache with it.
      page->purchase_form()->supplier_row()->entry()->setText(QStringLiteral("Someone"));
      ASSERT_TRUE(window->show_page("inventory"));
      EXPECT_EQ(window->tab(), page);
      EXPECT_EQ(page->purchase_form()->supplier_row()->entry()->text(), "Someone");
    }
  }
}

}  // namespace
}  // namespace pos::test
