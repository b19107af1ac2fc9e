/*
 * Checks that the log keeps its two newest lines, in order and under concurrent appends.
 */
#include "app/logic/sync_log_lines.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace pos {
namespace {

// All lines share one time, so their order can come only from the appends.
SyncLogLine at_ten(const QString& text) {
  return {QDateTime(QDate(2026, 5, 1), QTime(10, 0, 0)), LogText::plain(text)};
}

TEST(SyncLogLines, KeepsTheNewestTwoOlderFirst) {
  app::SyncLogLines lines;
  lines.append(at_ten("one"));
  lines.append(at_ten("two"));
  lines.append(at_ten("three"));
  EXPECT_EQ(lines.lines(), (QStringList{"[10:00:00] two", "[10:00:00] three"}));
}

// Four writers append 2000 lines in all; which two remain depends on scheduling, so only the
// number is checked.
TEST(SyncLogLines, ManyWritersNeverLeaveMoreThanTwo) {
  app::SyncLogLines lines;
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([&lines, t] {
      for (int i = 0; i < 500; ++i) lines.append(at_ten(QString("%1-%2").arg(t).arg(i)));
    });
  }
  for (auto& w : writers) w.join();
  EXPECT_EQ(lines.lines().size(), 2);
}

}  // namespace
}  // namespace pos
