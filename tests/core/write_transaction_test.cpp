// Read-modify-writes: the write lock is held from the first read, so two writers reading the
// same balance never both write from the old value; unfinished work leaves nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/db.h"
#include "support/temp_program_dir.h"

namespace pos {
namespace {

// The commit matters: the tests read and write through other connections, which would not see an
// uncommitted table or row.
void make_account(double balance) {
  auto c = connect_db();
  c.execute("CREATE TABLE account (id INTEGER PRIMARY KEY, balance REAL)");
  c.execute("INSERT INTO account VALUES (1, ?)", {balance});
  c.commit();
}

// Opens its own connection, so it sees committed data only. The tests use this to tell a pending
// change from a saved one.
double balance() {
  auto c = connect_db();
  return c.scalar("SELECT balance FROM account WHERE id=1").toDouble();
}

// Each of the 4 threads adds 1 25 times, so the balance must end at exactly 100; one lost update
// would leave 99.
TEST(WriteTransaction, ConcurrentReadModifyWritesNeverLoseAnUpdate) {
  test::TempProgramDir dir(false);
  make_account(0);
  constexpr int kThreads = 4;
  constexpr int kAdds = 25;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < kAdds; ++i) {
        auto c = connect_db();
        // Declared after the connection, so it is destroyed first, while the connection it works
        // on still exists.
        db::WriteTransaction tx(c);
        // The lock is already held here. Otherwise two threads could both read 7 and both write 8,
        // and the yield below gives them more chance to do so.
        const double b = c.scalar("SELECT balance FROM account WHERE id=1").toDouble();
        std::this_thread::yield();
        c.execute("UPDATE account SET balance=? WHERE id=1", {b + 1});
        tx.commit();
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(balance(), kThreads * kAdds);
}

// Leaving the scope without commit undoes the 99. After a commit the destructor has nothing to
// undo, so 20 stays.
TEST(WriteTransaction, RollsBackUnlessCommitted) {
  test::TempProgramDir dir(false);
  make_account(10);
  {
    auto c = connect_db();
    db::WriteTransaction tx(c);
    c.execute("UPDATE account SET balance=99 WHERE id=1");
  }
  EXPECT_EQ(balance(), 10);
  {
    auto c = connect_db();
    db::WriteTransaction tx(c);
    EXPECT_FALSE(tx.nested());
    c.execute("UPDATE account SET balance=20 WHERE id=1");
    tx.commit();
    EXPECT_FALSE(c.in_transaction());
  }
  EXPECT_EQ(balance(), 20);
}

// The balance goes from 10 to 11 in the outer transaction, then to 12 and back to 11 when the
// first inner one is dropped, then to 13. Other connections see 10 until the outer commit.
TEST(WriteTransaction, NestedIsASavepointOfTheCallersTransaction) {
  test::TempProgramDir dir(false);
  make_account(10);
  auto c = connect_db();
  db::WriteTransaction outer(c);
  c.execute("UPDATE account SET balance=11 WHERE id=1");
  {
    db::WriteTransaction inner(c);
    EXPECT_TRUE(inner.nested());
    c.execute("UPDATE account SET balance=12 WHERE id=1");
  }  // undone alone
  EXPECT_EQ(c.scalar("SELECT balance FROM account").toDouble(), 11);
  {
    db::WriteTransaction inner(c);
    c.execute("UPDATE account SET balance=13 WHERE id=1");
    inner.commit();  // released into the outer one, nothing committed yet
  }
  EXPECT_TRUE(c.in_transaction());
  EXPECT_EQ(balance(), 10);
  outer.commit();
  EXPECT_EQ(balance(), 13);
}

// RAISE(ROLLBACK) ends the whole transaction, so the update to 50 is gone as well. commit must
// then throw, or the caller would take the lost work for saved.
TEST(WriteTransaction, CommitFailsWhenTheTransactionWasRolledBackUnderneath) {
  test::TempProgramDir dir(false);
  make_account(10);
  {
    auto c = connect_db();
    c.execute("CREATE TABLE log (t TEXT)");
    c.execute("CREATE TRIGGER refuse BEFORE INSERT ON log BEGIN SELECT RAISE(ROLLBACK, 'no'); END");
    c.commit();
  }
  auto c = connect_db();
  db::WriteTransaction tx(c);
  c.execute("UPDATE account SET balance=50 WHERE id=1");
  EXPECT_THROW(c.execute("INSERT INTO log VALUES ('x')"), db::DbError);
  EXPECT_THROW(tx.commit(), db::DbError);
  EXPECT_EQ(balance(), 10);
}

// The holder only reads, so nothing but the lock taken at the start can keep the other writer out.
// That writer's update has to wait until the holder commits, then sets the balance to 1.
TEST(WriteTransaction, TakesTheWriteLockBeforeTheFirstRead) {
  test::TempProgramDir dir(false);
  make_account(10);
  std::atomic<bool> holding{false};
  std::atomic<bool> other_wrote{false};
  std::thread holder([&] {
    auto c = connect_db();
    db::WriteTransaction tx(c);
    c.scalar("SELECT balance FROM account");
    holding = true;
    // Leaves the other thread time to try its write; without the pause the check below could pass
    // merely because that thread had not got there yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // Must come before the commit, which frees the lock and lets the other write through.
    EXPECT_FALSE(other_wrote.load());
    tx.commit();
  });
  while (!holding) std::this_thread::yield();
  {
    auto c = connect_db();
    c.execute("UPDATE account SET balance=1 WHERE id=1");
    c.commit();
    other_wrote = true;
  }
  holder.join();
  EXPECT_EQ(balance(), 1);
}

TEST(Settings, SetSettingCreatesAndReplaces) {
  test::TempProgramDir dir(true);
  set_setting(QStringLiteral("receipt_footer"), QStringLiteral("Merci"));
  EXPECT_EQ(get_setting(QStringLiteral("receipt_footer")), QStringLiteral("Merci"));
  set_setting(QStringLiteral("receipt_footer"), QStringLiteral("شكرا"));
  EXPECT_EQ(get_setting(QStringLiteral("receipt_footer")), QStringLiteral("شكرا"));
  {
    auto c = connect_db();
    // A single row shows that the second call replaced the value instead of adding another under
    // the same key.
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM settings WHERE key='receipt_footer'").toInt(), 1);
    db::WriteTransaction tx(c);
    // Given a connection, set_setting writes inside the caller's transaction and leaves the commit
    // to the caller, so "gone" disappears with tx.
    set_setting(c, QStringLiteral("receipt_footer"), QStringLiteral("gone"));
  }  // not committed
  EXPECT_EQ(get_setting(QStringLiteral("receipt_footer")), QStringLiteral("شكرا"));
}

}  // namespace
}  // namespace pos
