// A customer under a name a built-in one shows is told once to rename her, whatever stops the
// program: her id counts as told only once the line that tells her is stored, so a kill anywhere
// in the customers pull, the commit that ends it too, tells her in the next pull, and never
// twice.
#include <gtest/gtest.h>

#include <limits>

#include "answer_faults.h"
#include "cloud/pulls/pulls.h"
#include "core/db.h"
#include "core/log_text.h"
#include "support/temp_program_dir.h"

namespace pos {
namespace {

const QString kName = QStringLiteral("Client Espèces");

// A program folder holding her, made by a computer of an older version before the forms refused
// such a name, and a service that lists no customer.
struct Shop {
  Shop() {
    auto conn = connect_db();
    conn.execute("INSERT INTO customers (name, debt, is_synced) VALUES (?, 0, 0)", {kName});
    conn.commit();
  }
  int lines_telling() {
    set_app_base_dir_for_tests(dir.path());
    auto conn = connect_db();
    const QString line = log_text("log_customer_to_rename", {kName}).render();
    return conn.scalar("SELECT COUNT(*) FROM sync_log WHERE message LIKE ?", {"%" + line + "%"})
        .toInt();
  }
  // The customers pull run here twice, after whatever ended the child.
  int lines_telling_after_two_pulls() {
    set_app_base_dir_for_tests(dir.path());
    CloudSyncManager manager;
    test::register_with(manager, service.base_url());
    for (int pull = 0; pull < 2; ++pull) {
      cloud::pulls::sync_customer_debts_from_cloud(manager.request_context());
      manager.wait_for_log();
    }
    return lines_telling();
  }
  bool killed_in_the_pull(const char* sender, int nth) {
    return test::kill_child_in_answer(service, "GET", "/stores/s1/customers", dir.path(), sender,
                                      nth);
  }

  test::FakeCloudService service{"s1", "key-1"};
  test::TempProgramDir dir;
};

// The pull runs as a child process ended at each file read, write or sync of its own from the
// customers list's answer on, until it ends by itself.
TEST(CustomersToRenameKills, AKillAtEachPointOfThePullTellsHerOnce) {
  int killed = 0;
  for (int nth = 1;; ++nth) {
    SCOPED_TRACE(testing::Message() << "killed at call " << nth);
    Shop shop;
    const bool was_killed = shop.killed_in_the_pull("customers", nth);
    EXPECT_EQ(shop.lines_telling_after_two_pulls(), 1);
    if (HasFailure() || !was_killed) break;
    ++killed;
  }
  EXPECT_GT(killed, 0);
}

// Killed once the pull has committed, before the sync log's writer has stored its line: the
// next pull tells her, once.
TEST(CustomersToRenameKills, AKillBeforeHerLineIsStoredTellsHerInTheNextPull) {
  Shop shop;
  ASSERT_TRUE(shop.killed_in_the_pull("customers, then a kill", std::numeric_limits<int>::max()));
  ASSERT_EQ(shop.lines_telling(), 0);
  EXPECT_EQ(shop.lines_telling_after_two_pulls(), 1);
}

}  // namespace
}  // namespace pos
