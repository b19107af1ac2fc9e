// A cloud setting that cannot be read (a locked file, a failed allocation) is no setting to
// replace by its default: the built-in address is not the shop's, and the key would go there.
// The cycle reads it again; while it cannot, the cycle stops with a line naming it, and nothing
// goes to any address.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "cloud/api_key_store.h"
#include "core/qstring_printer.h"
#include "support/setting_faults.h"
#include "support/sqlite_faults.h"
#include "sync_fixture.h"

namespace pos::cloud {
namespace {

using namespace std::chrono_literals;

class UnreadSettings : public test::SyncFixture {
 protected:
  UnreadSettings() {
    set_builtin_addresses_for_tests(builtin.base_url(), builtin.base_url() + "/site");
    for (const auto& [key, value] : {std::pair<QString, QString>{"server_url", cloud.base_url()},
                                     {"website_url", cloud.base_url() + "/site"},
                                     {"store_id", "s1"},
                                     {"auto_sync_enabled", "1"},
                                     {"sync_interval", "0"}})
      exec("INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)", {key, value});
    store->put(api_key_name(), "key-1");
    add_product("P1", "Tea");
  }
  ~UnreadSettings() override { set_builtin_addresses_for_tests({}, {}); }

  // The program's own sync of a sale in direct mode: the cycle and the web site's ping.
  void direct_sync() {
    m->trigger_direct_sync();
    ASSERT_TRUE(m->wait_for_sync_idle(20s));
  }
  QStringList lines_of_cycle() {
    m->wait_for_log();
    std::lock_guard guard(mutex);
    const QStringList out = lines;
    lines.clear();
    return out;
  }

  test::CloudStandIn builtin;
};

// Each setting the cycle sends by: unreadable, the cycle says which and sends nothing, here or
// at the built-in address, and never that the store is not registered; readable again, the next
// cycle goes to the shop's address.
TEST_F(UnreadSettings, ASettingThatCannotBeReadStopsTheCycleWithItsLine) {
  const struct {
    const char* key;
    const char* name;
  } cases[] = {{"server_url", "cloud_setting_server_url"},
               {"website_url", "cloud_setting_website_url"},
               {"store_id", "cloud_setting_store_id"},
               {"api_key", "cloud_setting_api_key"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    m->load_settings();
    exec("UPDATE products SET is_synced = 0");
    cloud.clear_requests();
    lines_of_cycle();

    // The key in the credential store has no row; a registration's key has one until it moves.
    exec("INSERT OR IGNORE INTO settings (key, value) VALUES (?, 'key-1')", {QString(c.key)});
    test::make_setting_reads_fail(c.key);
    m->load_settings();
    direct_sync();
    cycle();
    EXPECT_FALSE(builtin.wait_for_requests(1, 300ms));
    // The web site's ping goes where the shop set it, as it would without a cycle.
    EXPECT_EQ(paths().filter(QRegularExpression("^[A-Z]+ /stores/")), QStringList{});
    const QString line = _("log_cloud_setting_unread", {_(c.name)});
    const QStringList told = lines_of_cycle();
    EXPECT_EQ(told.count(line), 2);
    EXPECT_FALSE(told.contains(_("log_sync_disabled")));

    test::make_setting_reads_work();
    const CycleRun run = cycle();
    EXPECT_TRUE(run.uploaded);
    EXPECT_EQ(cloud.count("POST", "/stores/sync"), 1);
    EXPECT_FALSE(lines_of_cycle().contains(line));
    EXPECT_EQ(builtin.requests().size(), 0u);
  }
}

// A failed allocation at any point of reading the settings: whatever it left unread, nothing
// reaches the built-in address, and the cycle after it reaches the shop's.
TEST_F(UnreadSettings, NoFailedReadSendsAnythingToTheBuiltInAddress) {
  ASSERT_TRUE(test::sqlite_faults_available());
  int points = 0;
  for (int nth = 1;; nth += 3) {
    SCOPED_TRACE(testing::Message() << "allocation " << nth << " failed");
    exec("UPDATE products SET is_synced = 0");
    cloud.clear_requests();
    test::arm_sqlite_fault(test::SqliteFault::allocation, nth);
    m->load_settings();
    const bool reached = test::disarm_sqlite_fault();
    EXPECT_TRUE(cycle().uploaded);
    EXPECT_EQ(cloud.count("POST", "/stores/sync"), 1);
    EXPECT_EQ(builtin.requests().size(), 0u);
    if (HasFailure() || !reached) break;
    ++points;
  }
  EXPECT_GT(points, 0);
}

}  // namespace
}  // namespace pos::cloud
