/*
 * Checks that a main window opens one user_sessions row and writes its logout time once, whichever
 * way the window ends. The fixture sets a counting trigger before a window exists, so the tests
 * can tell one write from two, and they read the results back through new connections. One test
 * drives SessionRow without a window, and the last checks that delayed jobs end with the window
 * they are tied to.
 */
#include <gtest/gtest.h>

#include <QCloseEvent>

#include "app/logic/session_row.h"
#include "app/pos_app.h"
#include "app_test_util.h"
#include "core/db.h"
#include "support/temp_program_dir.h"

namespace pos {
namespace {

// Counts every write of a logout time, so that a second UPDATE shows even when it would change
// nothing.
void count_session_updates() {
  auto conn = connect_db();
  // SQLite refuses a trigger on a missing table, so user_sessions must exist by now. The trigger
  // fires per updated row: an UPDATE whose WHERE matches nothing is not counted.
  conn.execute_script(
      "CREATE TABLE session_updates (n INTEGER);"
      "CREATE TRIGGER count_session_updates AFTER UPDATE ON user_sessions "
      "BEGIN INSERT INTO session_updates (n) VALUES (1); END;");
  conn.commit();
}

// A NULL result also reads as 0.
qint64 count(const QString& sql) { return connect_db().scalar(sql).toLongLong(); }

class SessionTest : public ::testing::Test {
 protected:
  // dir_ is built before SetUp runs, so the trigger lands in the temporary database.
  void SetUp() override { count_session_updates(); }
  test::TempProgramDir dir_;
};

TEST_F(SessionTest, OneRowOpenedAndClosedOnceOverLogoutAndClose) {
  auto window = test::loaded_window(test::employee("admin", {}, 7));
  ASSERT_TRUE(window->current_session_id());
  EXPECT_EQ(count("SELECT COUNT(*) FROM user_sessions"), 1);
  EXPECT_EQ(count("SELECT employee_id FROM user_sessions"), 7);
  // In LIKE each underscore stands for exactly one character, so only a 19-character stamp such as
  // 2025-03-14 10:20:00 matches.
  EXPECT_EQ(count("SELECT COUNT(*) FROM user_sessions WHERE logout_time IS NULL "
                  "AND login_time LIKE '____-__-__ __:__:__'"),
            1);

  bool logged_out = false;
  QObject::connect(window.get(), &app::POSApp::logout_requested, [&] { logged_out = true; });
  window->sidebar()->logout_btn()->click();
  EXPECT_TRUE(logged_out);
  // The logout button has ended the session already; closing and the direct call try twice more
  // and must add no write.
  window->close();
  window->end_current_session();

  EXPECT_EQ(count("SELECT COUNT(*) FROM session_updates"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM user_sessions WHERE logout_time LIKE "
                  "'____-__-__ __:__:__'"),
            1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM user_sessions"), 1);
}

TEST_F(SessionTest, ClosingTheWindowEndsTheSession) {
  auto window = test::loaded_window(test::employee("cashier", {"pos"}, 3));
  window->close();
  // Destroying the closed window is one more chance to write, and the count below must stay at 1.
  window.reset();
  EXPECT_EQ(count("SELECT COUNT(*) FROM session_updates"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM user_sessions WHERE logout_time IS NOT NULL"), 1);
}

TEST_F(SessionTest, RecordWithoutIdStillOpensAndCloses) {
  // Id 0 stands for a record without an id and is stored as NULL, not as employee 0.
  auto window = test::loaded_window(test::employee("admin", {}, /*id=*/0));
  EXPECT_EQ(count("SELECT COUNT(*) FROM user_sessions WHERE employee_id IS NULL"), 1);
  window->close();
  EXPECT_EQ(count("SELECT COUNT(*) FROM user_sessions WHERE logout_time IS NOT NULL"), 1);
}

TEST_F(SessionTest, AStoredLogoutTimeIsKept) {
  app::SessionRow row;
  row.open(5);
  ASSERT_TRUE(row.id());
  {
    auto conn = connect_db();
    conn.execute("UPDATE user_sessions SET logout_time='2020-01-01 10:00:00' WHERE id=?",
                 {*row.id()});
    conn.commit();
  }
  row.end();
  EXPECT_EQ(connect_db().scalar("SELECT logout_time FROM user_sessions").toString(),
            "2020-01-01 10:00:00");
}

TEST_F(SessionTest, SafeAfterOfAGoneWindowSchedulesNothing) {
  auto window = test::loaded_window(test::employee("admin", {}));
  bool ran = false;
  const QPointer<QObject> target(window.get());
  ASSERT_TRUE(pos::_safe_after(target, 0, [&] { ran = true; }));
  test::wait_until([&] { return ran; });
  EXPECT_TRUE(ran);
  ran = false;
  auto job = pos::_safe_after(target, 50, [&] { ran = true; });
  ASSERT_TRUE(job);
  // The window goes before the 50 ms are over and the wait outlasts them, so a job that survived
  // it would have set ran.
  window.reset();
  test::wait_until([] { return false; }, 150);
  EXPECT_FALSE(ran) << "jobs die with the window";
}

}  // namespace
}  // namespace pos
