// Background jobs of a page: results and progress on the interface thread, only the newest job
// of a slot delivered, Cancel stopping a running statement, failures reported.
#include "ui/background_job.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "support/temp_program_dir.h"
#include "support/widget_test_util.h"

namespace pos {
namespace {

// Counts to a billion: runs for minutes unless it is stopped.
const char* const kEndless =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000000) "
    "SELECT COUNT(*) FROM n";

// The application object lives on the interface thread, so its thread is the one to compare with.
bool on_ui_thread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

// The work runs on another thread, while its result and progress come back through the event loop
// of the interface thread.
TEST(LatestJob, DeliversResultAndProgressOnTheInterfaceThread) {
  QObject owner;
  LatestJob job(&owner, "Test Error: ");
  std::optional<int> result;
  bool result_on_ui = false;
  int last_done = 0;
  // Starts true and is combined with each report, so a single report on the wrong thread leaves it
  // false.
  bool progress_on_ui = true;
  job.start<int>(
      [](JobControl& c) {
        EXPECT_FALSE(on_ui_thread());
        for (int i = 1; i <= 3; ++i) c.progress(i, 3);
        return 42;
      },
      [&](int v) {
        result = v;
        result_on_ui = on_ui_thread();
      },
      [&](int done, int total) {
        EXPECT_EQ(total, 3);
        last_done = done;
        progress_on_ui = progress_on_ui && on_ui_thread();
      });
  EXPECT_TRUE(job.running());
  ASSERT_TRUE(test::wait_until([&] { return result.has_value(); }));
  EXPECT_EQ(*result, 42);
  EXPECT_TRUE(result_on_ui);
  EXPECT_TRUE(progress_on_ui);
  EXPECT_FALSE(job.running());
  // The result can arrive before the last progress report, so pending events are run before that
  // report is checked.
  test::flush_events();
  EXPECT_EQ(last_done, 3);  // reports may merge, the latest one arrives
}

// The first job sleeps 200 ms and the second returns at once, so the older result is ready last.
// It must still be dropped, because a newer start has raised the generation.
TEST(LatestJob, ANewerStartDropsTheEarlierResult) {
  QObject owner;
  LatestJob job(&owner, "Test Error: ");
  std::vector<int> delivered;
  std::atomic<bool> slow_finished{false};
  job.start<int>(
      [&](JobControl&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        slow_finished = true;
        return 1;
      },
      [&](int v) { delivered.push_back(v); });
  const quint64 first = job.generation();
  job.start<int>([](JobControl&) { return 2; }, [&](int v) { delivered.push_back(v); });
  EXPECT_GT(job.generation(), first);
  // Waiting for the slow job as well matters twice: its late result gets the chance to arrive
  // wrongly, and its references to these local variables are no longer in use when the test ends.
  ASSERT_TRUE(test::wait_until([&] { return slow_finished.load() && !delivered.empty(); }));
  // The condition never holds, so this simply runs the event loop for 100 ms and lets a stray
  // delivery show itself.
  test::wait_until([] { return false; }, 100);
  EXPECT_EQ(delivered, std::vector<int>{2});
}

TEST(LatestJob, CancelStopsTheRunningStatementAndDropsTheResult) {
  test::TempProgramDir dir(false);
  QObject owner;
  LatestJob job(&owner, "Test Error: ");
  std::atomic<bool> started{false};
  std::atomic<bool> ended{false};
  std::string error;
  bool delivered = false;
  bool failed = false;
  job.start<int>(
      [&](JobControl& c) {
        // The connection has to come from the job control; that is what lets cancel reach a
        // statement already running on it.
        auto conn = c.connect();
        started = true;
        try {
          conn.scalar(kEndless);
        } catch (const db::DbError& e) {
          // Written before ended is set. The interface thread reads the string only after it has
          // seen that flag, so the two threads never touch it at once.
          error = e.what();
          ended = true;
          // Passed on so that the job itself ends by an exception, which a cancelled job must keep
          // quiet about.
          throw;
        }
        ended = true;
        return 0;
      },
      [&](int) { delivered = true; }, {}, [&](const QString&) { failed = true; });
  ASSERT_TRUE(test::wait_until([&] { return started.load(); }));
  // The flag is set just before the statement starts, so a short pause makes it likely that the
  // cancel meets a running query.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  testing::internal::CaptureStderr();
  job.cancel();
  // The slot is free at once, even though the worker may still be winding down.
  EXPECT_FALSE(job.running());
  ASSERT_TRUE(test::wait_until([&] { return ended.load(); }, 10000));
  test::wait_until([] { return false; }, 100);
  // A cancelled job is no failure: nothing is printed and nothing reaches the page.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(error, "interrupted");
  EXPECT_FALSE(delivered);
  EXPECT_FALSE(failed);
}

// Covers the gap in which a job is cancelled before it has a connection to interrupt. Opening one
// still works, but its first statement is refused.
TEST(LatestJob, ACancelBeforeTheConnectionOpensStillStopsItsStatements) {
  test::TempProgramDir dir(false);
  QObject owner;
  LatestJob job(&owner, "Test Error: ");
  std::atomic<bool> go{false};
  std::atomic<bool> refused{false};
  job.start<int>(
      [&](JobControl& c) {
        while (!go) std::this_thread::yield();
        EXPECT_TRUE(c.cancelled());
        auto conn = c.connect();
        try {
          conn.scalar("SELECT 1");
        } catch (const db::DbError&) {
          refused = true;
        }
        return 0;
      },
      [](int) {});
  job.cancel();
  // The worker spins until this is set, so the cancel is sure to come before its connect.
  go = true;
  ASSERT_TRUE(test::wait_until([&] { return refused.load(); }));
}

TEST(LatestJob, AThrowingJobIsPrintedWithItsPrefixAndReported) {
  QObject owner;
  LatestJob job(&owner, "Test Error: ");
  std::optional<QString> failure;
  testing::internal::CaptureStderr();
  // The return type is spelled out because a lambda that only throws would be deduced as void,
  // which does not match start<int>.
  job.start<int>([](JobControl&) -> int { throw std::runtime_error("disk gone"); },
                 [](int) { ADD_FAILURE() << "no result expected"; }, {},
                 [&](const QString& e) { failure = e; });
  ASSERT_TRUE(test::wait_until([&] { return failure.has_value(); }));
  // The prefix goes to the error stream only; the page receives the bare message.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Test Error: disk gone\n");
  EXPECT_EQ(*failure, "disk gone");
  EXPECT_FALSE(job.running());
}

// The owner decides whether anything is delivered. The LatestJob object outlives it here, and the
// work runs to its end, yet the result goes nowhere.
TEST(LatestJob, NothingArrivesOnceTheOwnerIsGone) {
  auto owner = std::make_unique<QObject>();
  auto job = std::make_unique<LatestJob>(owner.get(), "Test Error: ");
  std::atomic<bool> finished{false};
  bool delivered = false;
  job->start<int>(
      [&](JobControl&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        finished = true;
        return 1;
      },
      [&](int) { delivered = true; });
  // The owner goes while the job still runs, without cancelling it first.
  owner.reset();
  ASSERT_TRUE(test::wait_until([&] { return finished.load(); }));
  test::wait_until([] { return false; }, 100);
  EXPECT_FALSE(delivered);
}

}  // namespace
}  // namespace pos
