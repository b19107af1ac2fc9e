/*
 * Checks that a callback handed to _safe_after from any thread runs later on the Qt application's
 * thread, unless its target has died or the job was cancelled. The tests run on that thread
 * themselves, so no callback runs until they process events. They then compare run counters, the
 * returned jobs and the number of live timers.
 */
#include "core/safe_after.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <memory>
#include <thread>

#include "support/live_objects.h"

namespace pos {
namespace {

// Returns both when done() holds and when the time is up, without telling which, so callers check
// the condition again afterwards.
void pump_until(const std::function<bool()>& done, int ms = 2000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
}

TEST(SafeAfter, WorkerResultsRunOnTheInterfaceThread) {
  auto target = std::make_unique<QObject>();
  const QPointer<QObject> guard(target.get());
  std::atomic<bool> ran{false};
  std::atomic<bool> on_ui_thread{false};
  std::optional<SafeAfterJob> job;
  std::thread worker([&] {
    job = _safe_after(guard, 0, [&] {
      on_ui_thread = QThread::currentThread() == QCoreApplication::instance()->thread();
      ran = true;
    });
  });
  // The join orders the worker's write before the read below, so job needs no atomic.
  worker.join();
  EXPECT_TRUE(job.has_value());
  EXPECT_FALSE(ran);  // nothing runs on the calling thread
  pump_until([&] { return ran.load(); });
  EXPECT_TRUE(ran);
  EXPECT_TRUE(on_ui_thread);
}

TEST(SafeAfter, DroppedOnceTheTargetIsGone) {
  auto target = std::make_unique<QObject>();
  const QPointer<QObject> guard(target.get());
  int runs = 0;
  std::thread([&] { _safe_after(guard, 0, [&] { ++runs; }); }).join();
  auto delayed = _safe_after(guard, 30, [&] { ++runs; });
  EXPECT_TRUE(delayed.has_value());
  // Both jobs are pending here, since no event has been processed yet; the target goes before
  // either can run.
  target.reset();
  // Pumping for 100 ms outlasts the 30 ms delay, so a surviving job would show in runs.
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 100) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(runs, 0);
  // Nothing is scheduled for a target that is already gone.
  EXPECT_FALSE(_safe_after(guard, 0, [&] { ++runs; }).has_value());
}

TEST(SafeAfter, DelayedJobsRunOnceAndCanBeCancelled) {
  QObject target;
  int a = 0;
  int b = 0;
  auto first = _safe_after(&target, 20, [&] { ++a; });
  auto second = _safe_after(&target, 20, [&] { ++b; });
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second);
  EXPECT_TRUE(cancel_safe_after(*second));
  // Both jobs are due after 20 ms; pumping on to 80 ms would reveal a second run of the first or a
  // late run of the cancelled one.
  QElapsedTimer t;
  t.start();
  pump_until([&] { return a > 0; });
  while (t.elapsed() < 80) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  EXPECT_FALSE(cancel_safe_after(*first));  // already ran
}

// An hour's re-check that a session cancels, or whose window goes, must not stay with the event
// loop until the hour is up: its timer stops at once, and a cancel from a worker stops it too.
TEST(SafeAfter, ACancelledJobOrOneWhoseTargetIsGoneLeavesNoTimer) {
  const test::LiveObjects live;
  constexpr int kHour = 3600 * 1000;
  auto target = std::make_unique<QObject>();
  int runs = 0;
  const auto cancelled = _safe_after(target.get(), kHour, [&] { ++runs; });
  const auto from_worker = _safe_after(target.get(), kHour, [&] { ++runs; });
  const auto orphaned = _safe_after(target.get(), kHour, [&] { ++runs; });
  ASSERT_TRUE(cancelled && from_worker && orphaned);
  pump_until([&] { return live.timers() == 3; });
  ASSERT_EQ(live.timers(), 3);

  EXPECT_TRUE(cancel_safe_after(*cancelled));
  // Checked without pumping: a cancel on this thread stops the timer before it returns.
  EXPECT_EQ(live.timers(), 2);
  bool cancelled_there = false;
  std::thread([&] { cancelled_there = cancel_safe_after(*from_worker); }).join();
  EXPECT_TRUE(cancelled_there);
  // A Qt timer can only be stopped from its own thread, so after the worker's cancel this thread
  // has to process events first.
  pump_until([&] { return live.timers() == 1; });
  EXPECT_EQ(live.timers(), 1);

  target.reset();
  pump_until([&] { return live.objects() == 0; }, 200);
  EXPECT_EQ(live.timers(), 0);
  EXPECT_EQ(live.objects(), 0);
  EXPECT_FALSE(cancel_safe_after(*orphaned)) << "a job whose target is gone is gone too";
  EXPECT_EQ(runs, 0);
}

TEST(SafeAfter, AThrowingCallbackIsReportedNotRaised) {
  QObject target;
  bool ran = false;
  _safe_after(&target, 0, [&] {
    // Set before the throw, so pumping ends even though the callback never finishes.
    ran = true;
    throw std::runtime_error("boom");
  });
  testing::internal::CaptureStderr();
  pump_until([&] { return ran; });
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(ran);
  EXPECT_NE(err.find("boom"), std::string::npos);
}

}  // namespace
}  // namespace pos
