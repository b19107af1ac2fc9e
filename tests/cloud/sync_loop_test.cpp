// The auto-sync loop on a fake clock: every pause is recorded instead of waited, and the test
// changes the switch, the interval or the store id at chosen moments.
#include "cloud/sync_loop.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <mutex>
#include <vector>

#include "core/qstring_printer.h"
#include "core/translator.h"
#include "support/temp_program_dir.h"

namespace pos::cloud {
namespace {

// Runs the loop on the test's thread and collects cycles, countdown texts and pauses in one list,
// so that their order can be checked by position.
class SyncLoopTest : public ::testing::Test {
 protected:
  SyncLoopTest() {
    shared->identity.set_store_id(QString("s1"));
    shared->auto_sync_enabled = true;
    shared->set_countdown([this](const QString& text) { events.push_back(text); });
    // Stands in for waiting: it notes the pause, moves the fake clock and lets the test act at
    // that moment. The limit comes last, so a change made at the final second still happens before
    // the stop.
    shared->stop.set_pause_function([this](std::chrono::milliseconds d) {
      events.push_back(QString("pause %1").arg(d.count() / 1000));
      seconds += d.count() / 1000;
      if (at_pause) at_pause(seconds);
      // Without this the loop would have no reason to return.
      if (seconds >= limit) shared->stop.stop();
    });
  }
  ~SyncLoopTest() override { shared->finish(std::chrono::seconds(5)); }

  void run() {
    // The callback only notes that a cycle was due; no sync takes place.
    run_auto_sync_loop(*shared, [this] { events.push_back("cycle"); });
  }
  int count(const QString& event) const { return int(events.count(event)); }

  test::TempProgramDir dir;
  std::shared_ptr<Background> shared = std::make_shared<Background>();
  QStringList events;
  qint64 seconds = 0;  // the fake clock
  qint64 limit = 1000;
  std::function<void(qint64)> at_pause;
};

TEST_F(SyncLoopTest, CountsTheIntervalDownThenStartsACycle) {
  shared->identity.sync_interval = 300;
  limit = 600;
  run();
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events[0], "cycle");  // at once
  EXPECT_EQ(events[1], _("status_next_sync", {300}));
  EXPECT_EQ(events[2], "pause 1");
  const qsizetype first_cycle = events.indexOf("cycle", 1);
  ASSERT_GT(first_cycle, 0);
  // Each second leaves two entries, the text and its pause. Right before the cycle is the last
  // pause, and before that the text for 1.
  EXPECT_EQ(events[first_cycle - 2], _("status_next_sync", {1}));
  EXPECT_EQ(events[first_cycle + 1], _("status_next_sync", {300}));
  EXPECT_EQ(count("cycle"), 2);  // at 0 s and at 300 s; the stop at 600 s starts none
  EXPECT_EQ(count("pause 1"), 600);
}

TEST_F(SyncLoopTest, DirectModeStartsACycleEveryThirtySeconds) {
  shared->identity.sync_interval = 0;
  limit = 90;
  run();
  // One cycle comes at the start, then each round shows the text, starts a cycle and pauses 30 s.
  // Three rounds reach the limit of 90, which makes four cycles in all.
  EXPECT_EQ(events.join('|'), QString("cycle|%1|cycle|pause 30|%1|cycle|pause 30|%1|cycle|pause 30")
                                  .arg(_("status_direct")));
}

TEST_F(SyncLoopTest, IdlesInTenSecondStepsWhileOffOrUnregistered) {
  shared->identity.set_store_id(QString());
  limit = 30;
  at_pause = [this](qint64 now) {
    // The id appears during the second pause of 10 s. The count of 5 then runs from 20 to 25,
    // where the one cycle starts, and the next count is cut off at 30.
    if (now == 20) shared->identity.set_store_id(QString("s1"));
  };
  shared->identity.sync_interval = 5;
  run();
  // Nothing at the start without a store; once it is set the count begins at the next look.
  EXPECT_EQ(events.mid(0, 3).join('|'), "pause 10|pause 10|" + _("status_next_sync", {5}));
  EXPECT_EQ(count("cycle"), 1);
}

TEST_F(SyncLoopTest, SwitchedOffMidCountStopsWithinASecondAndStartsNoCycle) {
  shared->identity.sync_interval = 300;
  limit = 100;
  at_pause = [this](qint64 now) {
    if (now == 42) shared->auto_sync_enabled = false;
  };
  run();
  EXPECT_EQ(count("cycle"), 1);  // the first, at once
  // The text shown before pause n is 300 - (n - 1), so pause 42 follows 259. The switch is looked
  // at again before 258 would be shown, and from there the loop idles in steps of 10 s.
  EXPECT_TRUE(events.contains(_("status_next_sync", {259})));
  EXPECT_FALSE(events.contains(_("status_next_sync", {258})));
  EXPECT_TRUE(events.contains("pause 10"));
}

TEST_F(SyncLoopTest, ANewIntervalTakesEffectAtTheNextCount) {
  shared->identity.sync_interval = 10;
  limit = 20;
  at_pause = [this](qint64 now) {
    // Changed in the middle of a count of 10, which still runs down to 1; the new 5 shows after
    // the next cycle.
    if (now == 3) shared->identity.sync_interval = 5;
  };
  run();
  const qsizetype second = events.indexOf("cycle", 1);
  ASSERT_GT(second, 0);
  EXPECT_EQ(events[second - 2], _("status_next_sync", {1}));
  EXPECT_EQ(events[second + 1], _("status_next_sync", {5}));
  // One entry for the first cycle and two for each of the ten seconds put the second cycle at
  // index 21. A shortened count would put it earlier.
  EXPECT_EQ(second, 1 + 2 * 10);
}

TEST_F(SyncLoopTest, AStopEndsTheLoopAtItsNextStep) {
  shared->identity.sync_interval = 300;
  at_pause = [this](qint64 now) {
    if (now == 7) shared->stop.stop();
  };
  run();
  // The clock stands at 7, far below the limit of 1000, so no further pause followed the stop.
  EXPECT_EQ(seconds, 7);
  EXPECT_EQ(count("cycle"), 1);
}

}  // namespace
}  // namespace pos::cloud
