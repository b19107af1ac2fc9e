/*
 * Starts sync cycles one at a time and repeats them until the background stops. A start claims
 * is_syncing before it launches the thread, and the CycleEnd it shares with that thread gives the
 * flag back on destruction. The loop never looks at that flag: it only decides when to call
 * start_cycle.
 */
#include "cloud/sync_loop.h"

#include <chrono>

#include "core/plugins.h"
#include "core/translator.h"

namespace pos::cloud {

namespace {

constexpr auto kDirectPeriod = std::chrono::seconds(30);
constexpr auto kStep = std::chrono::seconds(1);
constexpr auto kIdlePoll = std::chrono::seconds(10);

// Resets the flag and tells the end once, however the cycle's thread leaves.
struct CycleEnd {
  CycleEnd(std::shared_ptr<Background> s, std::function<void()> e)
      : shared(std::move(s)), ended(std::move(e)) {}
  CycleEnd(const CycleEnd&) = delete;
  CycleEnd& operator=(const CycleEnd&) = delete;
  std::shared_ptr<Background> shared;
  std::function<void()> ended;
  ~CycleEnd() {
    // Cleared before the callback, so that a start made from within it does not find the flag
    // still taken.
    shared->is_syncing = false;
    if (ended) {
      try {
        ended();
      } catch (...) {
        // The hand-off to the window never fails the cycle.
      }
    }
  }
};

}  // namespace

bool start_sync_cycle(const std::shared_ptr<Background>& shared, const CycleSetup& setup,
                      std::function<void()> ended) {
  if (!is_plugin_enabled_for_background(QStringLiteral("cloud_sync"))) return false;
  if (shared->cycles_held.load() > 0) return false;
  bool expected = false;
  if (!shared->is_syncing.compare_exchange_strong(expected, true)) return false;
  auto end = std::make_shared<CycleEnd>(shared, std::move(ended));
  const bool started = shared->launch([end, setup]() mutable {
    run_sync(end->shared->context(), setup);
    end.reset();
  });
  if (!started) {
    // Emptied first, so the destructor frees the flag without calling back: the caller learns of
    // the failure from the false alone.
    end->ended = {};
    end.reset();
  }
  return started;
}

void run_auto_sync_loop(Background& shared, const std::function<void()>& start_cycle) {
  shared.add_log(log_text("log_auto_sync_start"));
  const auto on = [&shared] {
    const auto id = shared.identity.store_id();
    return shared.auto_sync_enabled.load() && id && !id->isEmpty();
  };
  if (on() && !shared.stop.stopped()) start_cycle();
  while (!shared.stop.stopped()) {
    if (!on()) {
      if (!shared.stop.pause(kIdlePoll)) return;
      continue;
    }
    const int interval = shared.identity.sync_interval.load();
    if (interval <= 0) {
      shared.countdown(_("status_direct"));
      start_cycle();
      if (!shared.stop.pause(kDirectPeriod)) return;
      continue;
    }
    // The interval is read once per countdown: 3 shows 3, 2 and 1, a second apart, and a changed
    // value counts from the next pass. Switching off breaks out early, and the test after the loop
    // then starts nothing.
    for (int left = interval; left >= 1; --left) {
      if (shared.stop.stopped() || !shared.auto_sync_enabled.load()) break;
      shared.countdown(_("status_next_sync", {left}));
      if (!shared.stop.pause(kStep)) return;
    }
    if (!shared.stop.stopped() && shared.auto_sync_enabled.load()) start_cycle();
  }
}

}  // namespace pos::cloud
