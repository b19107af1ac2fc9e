// A computer whose API key lives in its settings row, no credential store answering: a failed
// allocation while the program reads that row at its start is no missing key. The program runs
// on; its next cycle reads the row again and sends what was made meanwhile, so the other
// computer lends on the debt the customer owes, and no line tells the shop it is not registered.
#include <gtest/gtest.h>

#include <memory>

#include "core/log_text.h"
#include "support/fake_key_store.h"
#include "support/sqlite_faults.h"
#include "two_computers_fixture.h"

namespace pos {
namespace {

class TwoComputersUnreadKey : public TwoComputers {
 protected:
  // A's own program, started on its settings: the service's address, the store id and the key
  // in the row.
  std::unique_ptr<CloudSyncManager> program_of_a() {
    auto program = std::make_unique<CloudSyncManager>();
    program->set_key_store(no_store);
    program->set_pause_function([](std::chrono::milliseconds) {});
    return program;
  }
  // One sync cycle of A's own program.
  void cycle_of(CloudSyncManager& program) {
    set_app_base_dir_for_tests(a.path());
    program.push_state()->tuning.timeout = push_timeout;
    program.is_syncing = true;
    cloud::run_sync(program.request_context(), {program.push_state(), suppliers::note_paid});
    program.is_syncing = false;
    program.wait_for_log();
  }
  static int lines_saying(const test::TempProgramDir& computer, const LogText& line) {
    return on(computer)
        .scalar("SELECT COUNT(*) FROM sync_log WHERE message LIKE ?", {"%" + line.render() + "%"})
        .toInt();
  }
  static double debt_of(const test::TempProgramDir& computer, const QString& name) {
    return on(computer).scalar("SELECT debt FROM customers WHERE name = ?", {name}).toDouble();
  }

  std::shared_ptr<test::FakeKeyStore> no_store = [] {
    auto store = std::make_shared<test::FakeKeyStore>();
    store->set_mode(test::FakeKeyStore::Mode::Fails);
    return store;
  }();
};

// Samir owes 30 on both computers. At each allocation of A's start that leaves its key unread,
// A sells Samir 10 twice on credit, takes 5 of him and adds a customer, then syncs, and B after
// it: all of it is at the service, B shows what Samir owes, and A never says it is not registered.
TEST_F(TwoComputersUnreadKey, AFailedReadOfTheKeyAtTheStartLosesNothingOfWhatIsMadeAfter) {
  ASSERT_TRUE(test::sqlite_faults_available());
  tea_on_both();
  add(a, "Samir");
  ASSERT_TRUE(sell_tea_on_credit(a, 0.3, 100));
  cycle(a);
  cycle(b);
  ASSERT_DOUBLE_EQ(debt_of(b, "Samir"), 30);
  {
    auto conn = on(a);
    for (const auto& [key, value] : {std::pair<QString, QString>{"server_url", service.base_url()},
                                     {"store_id", "s1"},
                                     {"api_key", "key-1"}})
      conn.execute("INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)", {key, value});
    conn.commit();
  }
  double owed = 30;
  int unread = 0;
  for (int nth = 1;; ++nth) {
    SCOPED_TRACE(testing::Message() << "allocation " << nth << " failed");
    const auto program = program_of_a();
    set_app_base_dir_for_tests(a.path());
    test::arm_sqlite_fault(test::SqliteFault::allocation, nth);
    program->load_settings();
    if (!test::disarm_sqlite_fault()) break;
    // The other settings' failed reads are the other sweep's.
    if (program->api_key() == QString("key-1")) continue;
    ++unread;
    const QString lina = QString("Lina %1").arg(nth);
    ASSERT_TRUE(sell_tea_on_credit(a, 0.1, 100));
    ASSERT_TRUE(sell_tea_on_credit(a, 0.1, 100));
    ASSERT_TRUE(pay(a, "Samir", "5"));
    add(a, lina);
    owed += 15;

    cycle_of(*program);
    EXPECT_EQ(waiting(a), 0);
    EXPECT_DOUBLE_EQ(service.customer_debt("Samir"), owed);
    EXPECT_DOUBLE_EQ(service.customer_debt(lina), 0);
    cycle(b);
    EXPECT_DOUBLE_EQ(debt_of(b, "Samir"), owed);
    EXPECT_EQ(account(a, "Samir"), account(b, "Samir"));
    EXPECT_GT(customer_id(b, lina), 0);
    EXPECT_EQ(lines_saying(a, log_text("log_sync_disabled")), 0);
    if (HasFailure()) break;
  }
  EXPECT_GT(unread, 0);
  EXPECT_EQ(service.count("sales"), 1 + 2 * unread);
  EXPECT_EQ(service.count("customer_payments"), unread);
}

}  // namespace
}  // namespace pos
