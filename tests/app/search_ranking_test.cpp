// The products' search index is ranked again in the background once the main window is up, never
// while the start keeps the screen empty.
#include <gtest/gtest.h>

#include <QThreadPool>
#include <atomic>
#include <stdexcept>
#include <string>

#include "app/pos_app.h"
#include "app_test_util.h"
#include "core/db.h"
#include "core/product_search.h"
#include "support/temp_program_dir.h"

namespace pos {
namespace {

// Zero delays let the loading screen pass by itself; a test that needs it to stay raises
// loading_step_ms afterwards.
app::POSApp::Options instant_loading() {
  app::POSApp::Options options;
  options.loading_step_ms = 0;
  options.loading_done_ms = 0;
  return options;
}

// Opens a new connection at each call, so polling it sees what the background job has committed by
// then.
qint64 changed_since_ranking() {
  auto conn = connect_db();
  return products_changed_since_ranking(conn, 100000);
}

int count_of(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class SearchRankingTest : public ::testing::Test {
 protected:
  test::TempProgramDir dir_;
};

TEST_F(SearchRankingTest, TheWindowRanksAShopWithManyChangesOnceItIsUp) {
  {
    auto conn = connect_db();
    for (int i = 0; i < 2100; ++i) {
      // 37 and 2100 share no factor, so the barcodes b0 to b2099 come once each in scattered
      // order: i = 57 gives 2109 % 2100 = b9. Names repeat after 700 rows, three products to a
      // name.
      conn.execute("INSERT INTO products (barcode, name) VALUES (?, ?)",
                   {QString("b%1").arg((i * 37) % 2100), QString("n%1").arg(i % 700)});
    }
    conn.commit();
  }
  app::POSApp::Options options = instant_loading();
  // A 60 second step holds the loading screen up until the test calls finish_loading itself.
  options.loading_step_ms = 60000;
  app::POSApp window(test::employee("admin", {}), options);
  EXPECT_EQ(changed_since_ranking(), 2100) << "the window's start leaves the ranking";
  window.finish_loading();
  EXPECT_TRUE(test::wait_until([] { return changed_since_ranking() == 0; }, 20000));
}

TEST_F(SearchRankingTest, TheJobStartsOnceWhenTheLoadingScreenIsGone) {
  // The callable holds its own share of the counter, which therefore outlives any late run; it is
  // atomic because the job runs off the test's thread.
  auto calls = std::make_shared<std::atomic<int>>(0);
  app::POSApp::Options options = instant_loading();
  options.loading_step_ms = 60000;
  options.rank_product_search = [calls](db::Connection&) {
    ++*calls;
    return true;
  };
  app::POSApp window(test::employee("admin", {}), options);
  // A condition that never holds makes this a plain 100 ms pause, time enough for a job started
  // too early to be counted.
  test::wait_until([] { return false; }, 100);
  EXPECT_EQ(calls->load(), 0) << "not while the loading screen shows";
  window.finish_loading();
  ASSERT_TRUE(test::wait_until([&] { return calls->load() == 1; }));
  // Neither a second finish nor a rebuild of the interface may start the job again.
  window.finish_loading();
  window.refresh_ui();
  test::wait_until([] { return false; }, 200);
  EXPECT_EQ(calls->load(), 1);
}

TEST_F(SearchRankingTest, AFailingRankingIsPrintedAndTheWindowGoesOn) {
  auto ran = std::make_shared<std::atomic<bool>>(false);
  app::POSApp::Options options = instant_loading();
  // The return type is spelled out because a body that only throws would be deduced as void.
  options.rank_product_search = [ran](db::Connection&) -> bool {
    ran->store(true);
    throw std::runtime_error("database is locked");
  };
  testing::internal::CaptureStderr();
  auto window = std::make_unique<app::POSApp>(test::employee("admin", {}), options);
  ASSERT_TRUE(test::wait_until([&] { return ran->load() && window->tab() != nullptr; }));
  // ran is set before the throw, so seeing it true does not mean the error is printed yet. The
  // pool is drained first, and the capture closes after that.
  QThreadPool::globalInstance()->waitForDone(5000);
  test::wait_until([] { return false; }, 50);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(count_of(err, "Product Search Ranking Error: database is locked\n"), 1) << err;
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->tab_key(), "sales");
}

}  // namespace
}  // namespace pos
