// The settings window's sync log table: its statement, the line format and which lines the
// cloud page shows.
#include "settings/logic/sync_log.h"

#include <gtest/gtest.h>

#include "core/db.h"
#include "settings_fixture.h"

namespace pos::settings {
namespace {

using test::SettingsTest;

class SyncLogTest : public SettingsTest {};

// Hours, minutes and seconds are padded to two digits. The message is not escaped or trimmed, so
// one with a line break stays a single entry that spans two lines.
TEST(SyncLogLine, TimeOfDayInBracketsThenTheMessageUnchanged) {
  const QDateTime at(QDate(2026, 3, 1), QTime(9, 5, 7));
  EXPECT_EQ(sync_log_timestamp(at), "09:05:07");
  EXPECT_EQ(sync_log_line("09:05:07", "x"), "[09:05:07] x");
  EXPECT_EQ(sync_log_line("23:59:59", ""), "[23:59:59] ");
  EXPECT_EQ(sync_log_line("00:00:00", "a\nb"), "[00:00:00] a\nb");
}

TEST_F(SyncLogTest, TheFirstLineMakesTheTableByItsOwnStatement) {
  auto conn = connect_db();
  EXPECT_FALSE(conn.table_exists("sync_logs"));
  EXPECT_TRUE(load_sync_log_lines().isEmpty());
  EXPECT_TRUE(conn.table_exists("sync_logs"));
  // Loading has just created the table, so it is dropped again to show that storing a line can
  // create it too.
  conn.execute("DROP TABLE sync_logs");
  conn.commit();
  store_sync_log_line("[09:05:07] x");
  // SQLite keeps the text of the statement that made the table, so a change to its columns or
  // spacing fails here.
  EXPECT_EQ(conn.scalar("SELECT sql FROM sqlite_master WHERE name = 'sync_logs'").toString(),
            "CREATE TABLE sync_logs (id INTEGER PRIMARY KEY AUTOINCREMENT, message TEXT)");
  EXPECT_EQ(conn.scalar("SELECT message FROM sync_logs").toString(), "[09:05:07] x");
}

// The default limit of 100 keeps the newest lines: of 150, those from 51 on. They are picked from
// the end but returned in the order they were written, and a limit of 3 gives 148 to 150.
TEST_F(SyncLogTest, TheNewestHundredLinesComeOldestFirst) {
  for (int i = 1; i <= 150; ++i) store_sync_log_line(QString("line %1").arg(i));
  const QStringList lines = load_sync_log_lines();
  ASSERT_EQ(lines.size(), 100);
  EXPECT_EQ(lines.first(), "line 51");
  EXPECT_EQ(lines.last(), "line 150");
  EXPECT_EQ(load_sync_log_lines(3), (QStringList{"line 148", "line 149", "line 150"}));
}

}  // namespace
}  // namespace pos::settings
