#include "app/logic/freeze_watchdog.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QObject>
#include <thread>

#include "support/temp_program_dir.h"
#include "support/widget_test_util.h"

namespace pos {
namespace {

QString read_all(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

// The user-interface thread stops running its timers for a while.
void stall(std::chrono::milliseconds how_long) { std::this_thread::sleep_for(how_long); }

void run_events(int ms) {
  test::wait_until([] { return false; }, ms);
}

TEST(FreezeWatchdog, ShortStallWritesNothingLongStallOneDump) {
  test::TempProgramDir dir(/*init=*/false);
  const QString log = dir.file("freeze_debug.log");
  {
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("earlier run\n");
  }
  QObject window;
  app::FreezeWatchdog watchdog;
  ASSERT_TRUE(watchdog.start(log));
  watchdog.watch(&window);

  stall(std::chrono::seconds(3));
  run_events(1200);
  EXPECT_EQ(watchdog.dumps_written(), 0);
  EXPECT_EQ(read_all(log), "earlier run\n");

  stall(std::chrono::seconds(6));
  run_events(1200);
  // Writing every thread's stack can outlast the stall on a loaded machine.
  ASSERT_TRUE(test::wait_until([&] { return watchdog.dumps_written() > 0; }));
  EXPECT_EQ(watchdog.dumps_written(), 1);
  const QString text = read_all(log);
  EXPECT_TRUE(text.startsWith("earlier run\n")) << "the log is appended to, never truncated";
  EXPECT_EQ(text.count("Timeout (0:00:05)!"), 1);
  // Every thread is listed: at least this one and the watchdog's own.
  EXPECT_GE(text.count("\nThread "), 2);
  // The stalled thread's frames name this test's body: the symbol tables show function names in
  // every build type, while file names and lines come only with debug information.
  EXPECT_TRUE(text.contains("TestBody")) << text.toStdString();
}

TEST(FreezeWatchdog, NoDumpOnceDisarmedAndNoStartWithoutAFile) {
  test::TempProgramDir dir(/*init=*/false);
  app::FreezeWatchdog unwritable;
  EXPECT_FALSE(unwritable.start(dir.file("missing_folder/freeze_debug.log")));

  app::FreezeWatchdog watchdog(std::chrono::milliseconds(300), std::chrono::milliseconds(50));
  ASSERT_TRUE(watchdog.start(dir.file("freeze_debug.log")));
  QObject window;
  watchdog.watch(&window);
  watchdog.disarm();
  stall(std::chrono::milliseconds(800));
  run_events(200);
  EXPECT_EQ(watchdog.dumps_written(), 0);
  // Re-armed, a later stall dumps again, once.
  watchdog.watch(&window);
  stall(std::chrono::milliseconds(800));
  run_events(200);
  ASSERT_TRUE(test::wait_until([&] { return watchdog.dumps_written() > 0; }));
  stall(std::chrono::milliseconds(800));
  run_events(200);
  ASSERT_TRUE(test::wait_until([&] { return watchdog.dumps_written() > 1; }));
  EXPECT_EQ(watchdog.dumps_written(), 2);
}

}  // namespace
}  // namespace pos
