// The reports entry of the main window: one reports page kept across visits, opening on its
// dashboard each time with the period chosen before.
#include <gtest/gtest.h>

#include <QThreadPool>

#include "app/pos_app.h"
#include "app_test_util.h"
#include "core/translator.h"
#include "reports/dashboard_cards.h"
#include "reports/report_tab_bar.h"
#include "reports/sales_history_tab.h"
#include "support/temp_program_dir.h"

namespace pos {
namespace {

// The period is set and another tab opened before the page is left, so the second visit must reset
// one and keep the other.
TEST(ReportsEntry, TheCachedPageReopensOnTheDashboardWithItsPeriod) {
  test::TempProgramDir dir;
  translator().set_language("en");
  {
    auto window = test::loaded_window(test::employee("manager", {"pos", "reports"}));
    ASSERT_TRUE(window->show_page("reports"));
    auto* page = qobject_cast<SalesHistoryTab*>(window->tab());
    ASSERT_NE(page, nullptr);
    // The cards exist only after the dashboard's first load, so the test waits for them before it
    // touches the page.
    ASSERT_TRUE(test::wait_until([&] { return page->cards() != nullptr; }));
    page->set_active_filter("crm_filter_week");
    page->show_zakat_report();
    ASSERT_TRUE(page->tab_bar()->is_active(3));

    ASSERT_TRUE(window->show_page("sales"));
    ASSERT_TRUE(window->show_page("reports"));
    EXPECT_EQ(window->tab(), page);
    EXPECT_TRUE(page->tab_bar()->is_active(0));
    EXPECT_FALSE(page->tab_bar()->is_active(3));
    EXPECT_EQ(page->filter().current_filter, "crm_filter_week");
    // Read straight after show_page, before any wait, so the new load still counts as running; the
    // next line then lets it finish.
    EXPECT_TRUE(page->dashboard_loading());
    EXPECT_TRUE(test::wait_until([&] { return !page->dashboard_loading() && page->cards(); }));
  }
  // The window is gone by now, but pool jobs may still run; they get up to 10 seconds to end while
  // dir still exists.
  EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(10000));
  translator().set_language("ar");
}

}  // namespace
}  // namespace pos
