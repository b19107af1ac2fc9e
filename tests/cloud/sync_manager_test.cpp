// The manager's side of the sync: one loop however often it is started, the switch and the
// interval as the loop reads them, and the cycles held while a restore holds the writers.
#include <gtest/gtest.h>

#include <thread>

#include "core/background_writers.h"
#include "core/qstring_printer.h"
#include "support/widget_test_util.h"
#include "sync_fixture.h"

namespace pos::cloud {
namespace {

class SyncManagerTest : public test::SyncFixture {
 protected:
  SyncManagerTest() {
    // Every loop waits at its first pause until the manager stops.
    CloudSyncManager* manager = m.get();
    m->set_loop_pause_function([manager](std::chrono::milliseconds) {
      while (!manager->stopped()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
  }
};

TEST_F(SyncManagerTest, RepeatedStartsAndSwitchingRunOneLoop) {
  m->auto_sync_enabled = true;
  m->sync_interval = 300;
  m->start_auto_sync_on_startup();
  m->start_auto_sync_on_startup();
  // The loop's first cycle starts at once.
  ASSERT_TRUE(test::wait_until([this] { return cloud.count("POST", "/stores/sync") == 1; }));
  ASSERT_TRUE(m->wait_for_sync_idle(std::chrono::seconds(20)));
  // Switching off and on while the loop waits starts no second loop, hence no second cycle.
  m->toggle_auto_sync(false);
  m->toggle_auto_sync(true);
  m->wait_for_log();
  EXPECT_EQ(cloud.count("POST", "/stores/sync"), 1);
  EXPECT_EQ(logged().count(_("log_auto_sync_start")), 1);
  EXPECT_EQ(CloudSyncManager::get_cloud_setting("auto_sync_enabled"), QString("1"));
  EXPECT_TRUE(logged().contains(_("log_auto_sync_status", {_("disabled")})));
  EXPECT_TRUE(logged().contains(_("log_auto_sync_status", {_("enabled")})));
  m->stop();
}

TEST_F(SyncManagerTest, NoStoreNoLoopAndNothingLogged) {
  m->set_store_id(std::nullopt);
  m->auto_sync_enabled = true;
  m->start_auto_sync_on_startup();
  m->wait_for_log();
  EXPECT_TRUE(logged().isEmpty());
  EXPECT_TRUE(cloud.requests().empty());
}

TEST_F(SyncManagerTest, ARestoreHoldsTheCyclesWhileItRuns) {
  {
    PausedWriters held;
    EXPECT_FALSE(m->sync_products());
  }
  EXPECT_TRUE(m->sync_products());
  EXPECT_TRUE(m->wait_for_sync_idle(std::chrono::seconds(20)));
}

TEST_F(SyncManagerTest, ARestoreWaitsForTheRunningCycleToEnd) {
  add_product("P1", "Soda");
  cloud.on("POST", "/stores/sync", {200, "{}", "application/json", std::chrono::milliseconds(300)});
  ASSERT_TRUE(m->sync_products());
  ASSERT_TRUE(test::wait_until([this] { return cloud.count("POST", "/stores/sync") == 1; }));
  {
    PausedWriters held;
    // The cycle has ended, marking what it sent, before the restore goes on.
    EXPECT_FALSE(m->is_syncing.load());
    EXPECT_EQ(value("SELECT is_synced FROM products WHERE barcode = 'P1'").toInt(), 1);
  }
}

}  // namespace
}  // namespace pos::cloud
