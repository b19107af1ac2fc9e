/*
 * Tests what log_activity stores, whose transaction its row belongs to, and where an entry goes
 * when the insert fails. Each test makes a TempProgramDir before it touches the database, and the
 * database helpers below open connections of their own. They therefore see committed rows only,
 * which is how the tests tell a pending row from a finished one. Given the caller's connection,
 * log_activity writes inside that transaction and lets a failure out as an exception; without one
 * it commits its own row, and a failure goes to the console and the fallback file.
 */
#include "core/activity_log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>

#include "core/clock.h"
#include "core/db.h"
#include "core/qstring_printer.h"
#include "support/log_failure.h"
#include "support/temp_program_dir.h"
#include "support/test_clock.h"

namespace pos {
namespace {

// Ordered by id, so the names come back in the order they were logged and the whole list can be
// compared at once.
QStringList stored_user_names() {
  auto conn = connect_db();
  QStringList names;
  for (const auto& row : conn.execute("SELECT user_name FROM activity_log ORDER BY id"))
    names << row.text(0);
  return names;
}

// A table name cannot be bound as a parameter, so it is joined into the text. The fresh connection
// does not count rows another one has yet to commit.
qint64 count(const QString& table) {
  auto conn = connect_db();
  return conn.scalar("SELECT COUNT(*) FROM " + table).toLongLong();
}

// Makes the next log insert fail with SQLite's own "no such table" as the error text.
void drop_activity_log() {
  auto conn = connect_db();
  conn.execute("DROP TABLE activity_log");
}

// A file that cannot be opened reads as empty text, so a missing fallback file shows up as a
// failed comparison.
QString read_file(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

class ActivityLog : public ::testing::Test {};

TEST_F(ActivityLog, TagsTheUserNameWithThisDevice) {
  test::TempProgramDir dir;
  // A name that already holds a "#" is stored as it is, even a bare "#" or one at the end. Without
  // one, "#computer" is added, also to an empty name or a single space.
  const std::pair<const char*, const char*> cases[] = {
      {"admin", "admin#computer"},  {"", "#computer"}, {"أحمد", "أحمد#computer"},
      {"ali#mobile", "ali#mobile"}, {"#", "#"},        {"staff#", "staff#"},
      {" ", " #computer"},
  };
  QStringList want;
  for (const auto& [name, stored] : cases) {
    log_activity(QString::fromUtf8(name), "إضافة", "عميل", "x", "d");
    want << QString::fromUtf8(stored);
  }
  EXPECT_EQ(stored_user_names(), want);
}

TEST_F(ActivityLog, WithoutAConnectionCommitsItsOwnRow) {
  test::TempProgramDir dir;
  // Two seconds of room on each side, so a stamp cut to whole seconds still falls between the two.
  const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
  log_activity("admin", "إضافة", "مورد", "Sarl Nour", "إضافة مورد جديد: Sarl Nour");
  const QDateTime after = QDateTime::currentDateTime().addSecs(2);

  // A new connection finds the row only if log_activity committed it.
  auto conn = connect_db();
  const auto row = conn.fetch_one(
      "SELECT user_name, action_type, entity_type, entity_name, details, is_synced, timestamp "
      "FROM activity_log");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->text(0), "admin#computer");
  EXPECT_EQ(row->text(1), "إضافة");
  EXPECT_EQ(row->text(2), "مورد");
  EXPECT_EQ(row->text(3), "Sarl Nour");
  EXPECT_EQ(row->text(4), "إضافة مورد جديد: Sarl Nour");
  EXPECT_EQ(row->integer(5, -1), 0);
  const QDateTime stamp = clock::parse_stamp(row->text(6));  // local time, not UTC
  EXPECT_GE(stamp, before);
  EXPECT_LE(stamp, after);
  EXPECT_FALSE(conn.in_transaction());
}

TEST_F(ActivityLog, WithTheCallersConnectionItRollsBackWithIt) {
  test::TempProgramDir dir;
  {
    auto conn = connect_db();
    // This insert opens a transaction that nothing here commits, so closing the connection must
    // discard the supplier and its log row together.
    conn.execute("INSERT INTO suppliers (name) VALUES ('S1')");
    log_activity("admin", "إضافة", "مورد", "S1", "إضافة مورد جديد: S1", &conn);
    // Part of the caller's open transaction: visible to it, not yet to anyone else.
    EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM activity_log").toLongLong(), 1);
    EXPECT_EQ(count("activity_log"), 0);
  }  // closed without a commit
  EXPECT_EQ(count("activity_log"), 0);
  EXPECT_EQ(count("suppliers"), 0);
}

TEST_F(ActivityLog, WithTheCallersConnectionItCommitsWithIt) {
  test::TempProgramDir dir;
  auto conn = connect_db();
  conn.execute("INSERT INTO suppliers (name) VALUES ('S1')");
  log_activity("admin", "إضافة", "مورد", "S1", "إضافة مورد جديد: S1", &conn);
  EXPECT_TRUE(conn.in_transaction());  // neither committed nor ended
  conn.commit();
  // Both rows show up through another connection only now, after the caller's single commit.
  EXPECT_EQ(count("activity_log"), 1);
  EXPECT_EQ(count("suppliers"), 1);
}

TEST_F(ActivityLog, AFailedInsertAppendsOneLinePerEntryToTheFallbackFile) {
  test::TempProgramDir dir;
  drop_activity_log();
  // A fixed time with no fraction, so the stamp in the file can be compared exactly.
  test::TestClock clock(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));

  testing::internal::CaptureStdout();
  log_activity("admin", "حذف", "عميل", "أحمد", "حذف العميل: أحمد");
  const std::string console = testing::internal::GetCapturedStdout();
  EXPECT_EQ(console, "Error logging activity: no such table: activity_log\n");

  const QString path = dir.file("activity_log_failed.txt");
  // Seven fields parted by tabs: time, user, action, entity type, entity name, details and the
  // error. The user is the plain "admin" as passed in, without the "#computer" a stored row would
  // have.
  EXPECT_EQ(read_file(path), QString::fromUtf8("2026-03-04T05:06:07\tadmin\tحذف\tعميل\tأحمد\t"
                                               "حذف العميل: أحمد\tno such table: activity_log\n"));

  // Appended, with microseconds when the time has a fraction; values are written as they are.
  clock.set(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 250)));
  testing::internal::CaptureStdout();
  log_activity("x#mobile", "a", "b", "c", "line one\nline two");
  // Called to end the capture; the console text was already compared for the first entry.
  testing::internal::GetCapturedStdout();
  const QStringList lines = read_file(path).split('\n');
  ASSERT_EQ(lines.size(), 4);  // two entries, the second over two lines, then the final break
  EXPECT_EQ(lines[1], "2026-03-04T05:06:07.250000\tx#mobile\ta\tb\tc\tline one");
  EXPECT_EQ(lines[2], "line two\tno such table: activity_log");
  EXPECT_EQ(lines[3], "");
}

// In the caller's transaction the row is part of the caller's write: its failure is the caller's.
TEST_F(ActivityLog, AFailureInTheCallersTransactionReachesTheCaller) {
  for (const QString& kind : test::log_refusal_kinds()) {
    // A fresh folder for each kind, so one refusal leaves nothing behind for the next.
    test::TempProgramDir dir;
    test::refuse_activity_log(kind);
    {
      auto conn = connect_db();
      conn.execute("INSERT INTO suppliers (name) VALUES ('S1')");
      // The supplier is already pending on this connection, so the exception is what tells the
      // caller to give up both writes.
      EXPECT_THROW(log_activity("admin", "إضافة", "مورد", "S1", "d", &conn), db::DbError)
          << kind.toStdString();
    }
    // The connection closed without a commit, so the supplier is gone too. No fallback line may
    // remain either, as it would record an action that never took place.
    EXPECT_EQ(count("suppliers"), 0) << kind.toStdString();
    EXPECT_FALSE(QFile::exists(dir.file("activity_log_failed.txt"))) << kind.toStdString();
  }
}

TEST_F(ActivityLog, NoProgramFolderStillReturnsNormally) {
  test::TempProgramDir dir;
  // Set after the temporary folder so that it takes its place: neither the database nor the
  // fallback file can be created under a folder that does not exist.
  set_app_base_dir_for_tests("/nonexistent/program/folder");
  testing::internal::CaptureStdout();
  EXPECT_NO_THROW(log_activity("admin", "a", "b", "c", "d"));
  const std::string console = testing::internal::GetCapturedStdout();
  // Only the start is compared, since the rest is the text of whatever error came up.
  EXPECT_THAT(console, testing::StartsWith("Error logging activity: "));
  EXPECT_FALSE(QFile::exists("/nonexistent/program/folder/activity_log_failed.txt"));
}

// The row's identity at the service is made with it, whichever way it is written, so an upload
// sent again after a lost answer is the same rows there; ids a restore keeps from being handed
// out again are not taken by it either.
TEST_F(ActivityLog, EachRowIsMadeWithItsIdentityAtTheService) {
  test::TempProgramDir dir;
  {
    auto conn = connect_db();
    // Starts with no stored device id, so one has to exist by the time the first row is logged.
    conn.execute("DELETE FROM settings WHERE key = 'device_id'");
    conn.commit();
  }
  log_activity("admin", "إضافة", "عميل", "x", "own connection");
  const QString device = get_setting("device_id");
  // Stops the test here on failure, because the keys expected below are built from this id.
  ASSERT_EQ(device.size(), 36) << device.toStdString();
  {
    auto conn = connect_db();
    // SQLite gives an AUTOINCREMENT row the number after seq, so the next row is 41 although only
    // row 1 exists. A key guessed from the highest id present would end in 2.
    conn.execute("UPDATE sqlite_sequence SET seq = 40 WHERE name = 'activity_log'");
    conn.commit();
    log_activity("admin", "إضافة", "عميل", "x", "the caller's", &conn);
    conn.commit();
  }
  auto conn = connect_db();
  QStringList keys;
  for (const auto& row : conn.execute("SELECT id, service_key FROM activity_log ORDER BY id"))
    keys << row.text(0) + " " + row.text(1);
  // Both ways of writing give the same form: device id, table name and the row's real id, joined
  // by colons.
  EXPECT_EQ(keys,
            (QStringList{"1 " + device + ":activity_log:1", "41 " + device + ":activity_log:41"}));
}

}  // namespace
}  // namespace pos
