#include "app/logic/sync_log_lines.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace pos {
namespace {

TEST(SyncLogLines, KeepsTheNewestTwoOlderFirst) {
  app::SyncLogLines lines;
  lines.append("one");
  lines.append("two");
  lines.append("three");
  EXPECT_EQ(lines.lines(), (QStringList{"two", "three"}));
  EXPECT_EQ(lines.text(), "two\nthree");
}

TEST(SyncLogLines, ManyWritersNeverLeaveMoreThanTwo) {
  app::SyncLogLines lines;
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([&lines, t] {
      for (int i = 0; i < 500; ++i) lines.append(QString("%1-%2").arg(t).arg(i));
    });
  }
  for (auto& w : writers) w.join();
  EXPECT_EQ(lines.lines().size(), 2);
}

}  // namespace
}  // namespace pos
