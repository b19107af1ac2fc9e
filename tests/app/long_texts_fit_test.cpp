// The texts a language makes longest, in the main window on every till screen: the sales log's
// user cell of a sale a default account made on the computer (its device and its name, both in
// the interface language, read "Ordinateur (Directeur…" in French) and the sales page's barcode
// hint show whole.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLineEdit>

#include "app_test_util.h"
#include "core/db.h"
#include "customers/crm_tab.h"
#include "customers/crm_table.h"
#include "customers/sales_log_view.h"
#include "sales/sales_tab.h"
#include "support/layout_audit.h"
#include "support/long_texts_shop.h"
#include "support/temp_program_dir.h"
#include "support/till_shop.h"
#include "ui/modal_window.h"

namespace pos::test {
namespace {

class LongTextsFitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seed_till_shop();
    seed_long_texts_shop();
    auto conn = connect_db();
    conn.execute(
        "INSERT INTO sales_transactions (customer_name, date, total_amount, paid_amount, "
        "remaining_debt, device_type, created_by_name) VALUES (?, '2024-05-01 10:00:00', 120, "
        "120, 0, 'computer', ?)",
        {QString::fromUtf8(kTillCustomer), QString::fromUtf8("المدير العام")});
    conn.commit();
  }

  TempProgramDir dir_;
  const UserData admin_ = employee(QStringLiteral("admin"), {}, 1, QStringLiteral("Admin"));
};

TEST_F(LongTextsFitTest, TheSalesLogShowsItsUserCellWhole) {
  on_every_till_screen(admin_, [](app::POSApp& window) {
    ASSERT_TRUE(window.show_page(QStringLiteral("customers")));
    auto* page = qobject_cast<CRMTab*>(window.tab());
    ASSERT_NE(page, nullptr);
    page->show_sales_log_view();
    CrmTable* table = page->sales_log_view()->table();
    ASSERT_TRUE(wait_until([table] { return table->row_count() == 3; }));
    wait_layout_settled(&window);
    // Only a customer's name may give up its end (its tooltip shows it whole).
    const QStringList cut = cut_cells(table, {"customer"});
    EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
  });
}

// The hint gives up its end on the largest screen only, where the page's fonts grow faster than
// the cart's width (its tooltip shows it whole).
TEST_F(LongTextsFitTest, TheBarcodeHintShowsWholeOnTheSmallerScreens) {
  on_every_till_screen(admin_, [](app::POSApp& window) {
    if (window.width() >= kAuditSizes.back().width()) return;
    auto* tab = qobject_cast<SalesTab*>(window.tab());
    ASSERT_NE(tab, nullptr);
    wait_layout_settled(&window);
    QLineEdit* entry = tab->product_entry();
    EXPECT_LE(QFontMetrics(entry->font()).horizontalAdvance(entry->placeholderText()),
              entry_text_room(entry))
        << entry->placeholderText().toStdString();
  });
}

}  // namespace
}  // namespace pos::test
