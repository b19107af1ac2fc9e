/*
 * Checks the parsers of processor and memory figures on fixed text, where unusable input gives an
 * empty result, then takes live readings, which need a system that supplies those figures.
 */
#include "platform/logic/system_figures.h"

#include <gtest/gtest.h>

namespace pos {
namespace {

TEST(SystemFigures, ParsesTheProcessorLine) {
  const auto t =
      platform::parse_proc_stat("cpu  100 20 30 800 50 0 0 0 7 3\ncpu0 1 2 3 4 5 6 7 8 9 10\n");
  ASSERT_TRUE(t);
  // 100 + 20 + 30 + 800 + 50 = 1000; the trailing 7 and 3 are left out.
  EXPECT_EQ(t->total, 1000u) << "guest time is already inside user time";
  // Idle 800 plus 50 waiting for I/O.
  EXPECT_EQ(t->idle, 850u);
  EXPECT_FALSE(platform::parse_proc_stat("intr 1 2 3"));
  EXPECT_FALSE(platform::parse_proc_stat("cpu  1 2"));
}

TEST(SystemFigures, ParsesMemoryInUse) {
  const auto used = platform::parse_proc_meminfo(
      "MemTotal:       1000 kB\nMemFree:         100 kB\nMemAvailable:    250 kB\n");
  ASSERT_TRUE(used);
  // (1000 - 250) / 1000; counting from MemFree would give 90.
  EXPECT_DOUBLE_EQ(*used, 75.0);
  EXPECT_FALSE(platform::parse_proc_meminfo("MemTotal: 1000 kB\n"));
  EXPECT_FALSE(platform::parse_proc_meminfo("MemTotal: 0 kB\nMemAvailable: 0 kB\n"));
}

TEST(SystemFigures, LiveReadingsAreInRange) {
  platform::CpuUsageMeter meter;
  const auto first = meter.read_percent();
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, 0.0) << "nothing to compare with yet";
  // Volatile keeps the loop from being optimised away, so processor time passes between the
  // readings.
  volatile double sink = 0;
  for (int i = 0; i < 2000000; ++i) sink = sink + i;
  const auto second = meter.read_percent();
  ASSERT_TRUE(second);
  EXPECT_GE(*second, 0.0);
  EXPECT_LE(*second, 100.0);
  const auto memory = platform::memory_percent();
  ASSERT_TRUE(memory);
  EXPECT_GT(*memory, 0.0);
  EXPECT_LT(*memory, 100.0);
}

}  // namespace
}  // namespace pos
