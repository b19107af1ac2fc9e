/*
 * Checks when the main window builds, keeps, re-shows, refreshes and destroys its pages. The real
 * pages are replaced by labels whose callbacks count each call, so a test drives the window and
 * then compares the counters. Guarded pointers tell a page that is merely hidden from one that was
 * destroyed. Events are run before such checks, so that deletions still queued take place first.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <map>

#include "app/logic/navigation.h"
#include "app/pos_app.h"
#include "app_test_util.h"
#include "core/translator.h"
#include "support/temp_program_dir.h"

namespace pos {
namespace {

// Pages that count what the window does with them.
struct Counters {
  // Keyed by the entry's label key, not its cache key, so the suppliers page counts under
  // "suppliers". Reading a key that was never counted gives 0, which the checks for no call rely
  // on.
  std::map<QString, int> built, shown_again, refreshed, adjusted;
  int last_width = 0;
};

// The callbacks hold a reference to the counters, so these must outlive every window built from
// the specs. In the tests they do: the window is a local of the test body, the counters a member
// of the fixture.
std::vector<app::PageSpec> counting_pages(Counters& counters) {
  std::vector<app::PageSpec> specs;
  // Entries left out of this map, such as expenses and settings, keep an empty cache key and are
  // built anew at each visit. Suppliers is the one whose cache key differs from its label key.
  const std::map<QString, QString> cache_keys = {
      {"sales", "sales"},          {"products", "products"},   {"inventory", "inventory"},
      {"customers", "customers"},  {"suppliers", "purchases"}, {"reports", "reports"},
      {"activity_log_nav", "logs"}};
  for (const auto& entry : app::navigation_table()) {
    app::PageSpec spec;
    spec.label_key = entry.label_key;
    auto it = cache_keys.find(entry.label_key);
    if (it != cache_keys.end()) spec.cache_key = it->second;
    // Copied into each callback, which runs long after this loop has ended.
    const QString key = entry.label_key;
    spec.build = [&counters, key](app::POSApp&, QWidget* parent) -> QWidget* {
      ++counters.built[key];
      // The parent owns the label, so the page goes when the window deletes its content area.
      auto* page = new QLabel(key, parent);
      page->setObjectName(key);
      return page;
    };
    spec.show_again = [&counters, key](QWidget*) { ++counters.shown_again[key]; };
    spec.refresh = [&counters, key](QWidget*) { ++counters.refreshed[key]; };
    spec.adjust_width = [&counters, key](QWidget*, int width) {
      ++counters.adjusted[key];
      counters.last_width = width;
    };
    specs.push_back(std::move(spec));
  }
  return specs;
}

class PageCacheTest : public ::testing::Test {
 protected:
  test::TempProgramDir dir_;
  Counters counters_;
};

TEST_F(PageCacheTest, CachedPagesAreBuiltOnceAndRefreshedWhenShownAgain) {
  auto window = test::loaded_window(test::employee("admin", {}), counting_pages(counters_));
  // A QPointer becomes null when its widget is deleted, so it can be tested safely after the page
  // may have gone.
  QPointer<QWidget> sales = window->tab();
  ASSERT_TRUE(sales);
  EXPECT_EQ(counters_.built["sales"], 1);
  EXPECT_EQ(counters_.shown_again["sales"], 0);

  window->show_page("settings");
  test::flush_events();
  ASSERT_TRUE(sales) << "a cached page stays alive while hidden";
  EXPECT_TRUE(sales->isHidden());

  window->show_page("sales");
  EXPECT_EQ(window->tab(), sales.data());
  // Unlike isVisible(), this does not need the window itself to be on screen.
  EXPECT_TRUE(sales->isVisibleTo(window.get()));
  EXPECT_EQ(counters_.built["sales"], 1);
  EXPECT_EQ(counters_.shown_again["sales"], 1);

  // Opening the page on screen again re-shows the same object.
  window->show_page("sales");
  EXPECT_EQ(window->tab(), sales.data());
  EXPECT_EQ(counters_.shown_again["sales"], 2);
}

TEST_F(PageCacheTest, OtherPagesAreRebuiltEveryTime) {
  auto window = test::loaded_window(test::employee("admin", {}), counting_pages(counters_));
  window->show_page("expenses");
  // Expenses has no cache key, so even opening it while it is already shown replaces the page.
  QPointer<QWidget> first = window->tab();
  window->show_page("expenses");
  test::flush_events();
  EXPECT_FALSE(first) << "the earlier page is destroyed";
  ASSERT_TRUE(window->tab());
  EXPECT_EQ(counters_.built["expenses"], 2);
  EXPECT_EQ(counters_.shown_again["expenses"], 0);
  // Only pages of the content area go; the settings page built next replaces this one.
  QPointer<QWidget> second = window->tab();
  window->show_page("settings");
  test::flush_events();
  EXPECT_FALSE(second);
}

TEST_F(PageCacheTest, SuppliersEntryKeepsItsPageUnderPurchases) {
  auto window = test::loaded_window(test::employee("admin", {}), counting_pages(counters_));
  window->show_page("suppliers");
  // The lookup takes the cache key, so the label key "suppliers" finds nothing.
  EXPECT_EQ(window->cached_page("purchases"), window->tab());
  EXPECT_EQ(window->cached_page("suppliers"), nullptr);
}

TEST_F(PageCacheTest, RefreshAllTouchesOnlyThePageOnScreen) {
  auto window = test::loaded_window(test::employee("admin", {}), counting_pages(counters_));
  window->show_page("products");
  window->refresh_all();
  EXPECT_EQ(counters_.refreshed["products"], 1);
  window->show_page("activity_log_nav");
  window->refresh_all();
  window->refresh_logs_tab();
  // One count comes from refresh_all() and one from refresh_logs_tab(). With customers on screen,
  // the next call must leave it at 2.
  EXPECT_EQ(counters_.refreshed["activity_log_nav"], 2);
  EXPECT_EQ(counters_.refreshed["products"], 1) << "hidden cached pages are not refreshed";
  window->show_page("customers");
  window->refresh_logs_tab();
  EXPECT_EQ(counters_.refreshed["activity_log_nav"], 2);
  // The callback handed to pages is harmless once the window is gone.
  auto callback = window->refresh_callback();
  window.reset();
  callback();
}

TEST_F(PageCacheTest, AVanishedCachedPageIsBuiltAgain) {
  auto window = test::loaded_window(test::employee("admin", {}), counting_pages(counters_));
  window->show_page("reports");
  // Deletes the page behind the window's back. The cache has to notice this, or the next visit
  // would re-show a dangling pointer instead of building a second page.
  delete window->tab();
  window->show_page("reports");
  EXPECT_EQ(counters_.built["reports"], 2);
  EXPECT_EQ(counters_.shown_again["reports"], 0);
  EXPECT_EQ(window->cached_page("reports"), window->tab());
}

TEST_F(PageCacheTest, RebuildEmptiesTheCacheAndOpensSettings) {
  auto window = test::loaded_window(test::employee("admin", {}), counting_pages(counters_));
  QPointer<QWidget> sales = window->tab();
  QPointer<QWidget> old_sidebar = window->sidebar();
  translator().set_language("fr");
  window->refresh_ui();
  test::flush_events();
  EXPECT_FALSE(sales) << "every page of the old content area is destroyed";
  EXPECT_FALSE(old_sidebar);
  EXPECT_EQ(window->tab_key(), "settings");
  EXPECT_EQ(window->sidebar()->nav_buttons().first()->text(), "  Ventes");
  window->show_page("sales");
  // The second build, with no re-show, proves that the cache was emptied and not just hidden.
  EXPECT_EQ(counters_.built["sales"], 2);
  EXPECT_EQ(counters_.shown_again["sales"], 0);
  // This fixture does not restore the language, so the test does it itself.
  translator().set_language("ar");
}

TEST_F(PageCacheTest, ResizeBurstAdjustsOnceWithTheWindowWidth) {
  auto window = test::loaded_window(test::employee("admin", {}), counting_pages(counters_));
  // A maximized window might not take the sizes set below.
  window->setWindowState(Qt::WindowNoState);
  window->show();
  // Resizes 30 ms apart, each well inside the 120 ms wait. A loaded machine can stall the test
  // longer than that between two of them, which makes two bursts: such a run is done again.
  bool one_burst = false;
  for (int attempt = 0; attempt < 5 && !one_burst; ++attempt) {
    // The condition is never true, so this simply runs events for 300 ms. That lets an adjustment
    // left over from an earlier attempt fire before the counters are cleared.
    test::wait_until([] { return false; }, 300);
    counters_.adjusted.clear();
    one_burst = true;
    QElapsedTimer gap;
    gap.start();
    for (int i = 0; i < 10; ++i) {
      window->resize(1100 + i * 10, 800);
      test::wait_until([] { return false; }, 30);
      // restart() returns the time since the previous resize and begins the next measurement. The
      // limit of 90 ms stays below the 120 ms wait, so a run that passes cannot have been split by
      // a stall.
      if (gap.restart() >= 90) one_burst = false;
    }
  }
  ASSERT_TRUE(one_burst) << "the machine never left the test a steady burst";
  ASSERT_TRUE(test::wait_until([this] { return counters_.adjusted["sales"] > 0; }));
  // Waits well beyond 120 ms, so that a wrong second adjustment would be counted too.
  test::wait_until([] { return false; }, 400);
  EXPECT_EQ(counters_.adjusted["sales"], 1);
  // Compared with the real width rather than the last one asked for, 1190, as the window may not
  // get exactly that.
  EXPECT_EQ(counters_.last_width, window->width());
  EXPECT_EQ(window->sidebar()->width(), window->sidebar()->compute_width(window->width()));
}

}  // namespace
}  // namespace pos
