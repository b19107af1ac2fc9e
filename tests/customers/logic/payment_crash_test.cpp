// A customer payment survives a kill at any moment whole or not at all. The test re-runs its
// own executable as a child that records payments in a loop and kills it at random moments;
// after each kill the payment rows, the debt and the log must tell the same story.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <iostream>

#include "core/db.h"
#include "customers/logic/customer_records.h"
#include "support/crash_child.h"
#include "support/temp_program_dir.h"

namespace pos::test {
namespace {

constexpr const char* kChildEnv = "POS_PAYMENT_CRASH_CHILD_DIR";
constexpr double kStartDebt = 1000000;
constexpr double kAmount = 2.5;

TEST(PaymentCrashChild, RecordsPaymentsUntilKilled) {
  const QString dir = qEnvironmentVariable(kChildEnv);
  if (dir.isEmpty()) GTEST_SKIP() << "run by PaymentCrashTest only";
  set_app_base_dir_for_tests(dir);
  auto conn = connect_db();
  const qint64 id = conn.scalar("SELECT id FROM customers WHERE name='Ali'").toLongLong();
  bool announced = false;
  for (;;) {
    customers::record_customer_payment(conn, id, "2.5", "crash", "crash");
    announce_ready_once(announced);
  }
}

TEST(PaymentCrashTest, EveryPaymentIsWhollyPresentOrWhollyAbsent) {
  TempProgramDir dir;
  {
    auto conn = connect_db();
    conn.execute("INSERT INTO customers (name, debt) VALUES ('Ali', ?)", {kStartDebt});
    conn.commit();
  }
  int kills = 0;
  int seen = 0;
  for (int round = 0; round < 200; ++round) {
    const bool after_first = QRandomGenerator::global()->bounded(4) != 0;
    ASSERT_TRUE(run_child_and_kill(kChildEnv, dir.path(),
                                   "PaymentCrashChild.RecordsPaymentsUntilKilled", after_first))
        << round;
    ++kills;

    auto conn = connect_db();
    const int payments = conn.scalar("SELECT COUNT(*) FROM customer_payments").toInt();
    const double paid =
        conn.scalar("SELECT COALESCE(SUM(amount), 0) FROM customer_payments").toDouble();
    const double debt = conn.scalar("SELECT debt FROM customers WHERE name='Ali'").toDouble();
    const int logged = conn.scalar("SELECT COUNT(*) FROM activity_log WHERE action_type=?",
                                   {QStringLiteral("دفع")})
                           .toInt();
    ASSERT_DOUBLE_EQ(paid, payments * kAmount) << "round " << round;
    ASSERT_DOUBLE_EQ(kStartDebt - debt, paid) << "round " << round;
    ASSERT_EQ(logged, payments) << "round " << round;
    ASSERT_GE(payments, seen);
    if (after_first) {
      ASSERT_GT(payments, 0) << "round " << round;
    }
    seen = payments;
  }
  EXPECT_GT(seen, 0);
  std::cout << "payments recorded across " << kills << " kills: " << seen << "\n";
}

}  // namespace
}  // namespace pos::test
