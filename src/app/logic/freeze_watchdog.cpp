#include "app/logic/freeze_watchdog.h"

#include <QDir>
#include <QFile>
#include <exception>

#include "core/db.h"
#include "platform/logic/watchdog_stack_dump.h"

namespace pos::app {

namespace {

long long steady_now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

FreezeWatchdog::FreezeWatchdog(std::chrono::milliseconds timeout,
                               std::chrono::milliseconds rearm_period)
    : timeout_(timeout), rearm_period_(rearm_period) {}

FreezeWatchdog::~FreezeWatchdog() {
  stop_ = true;
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  if (timer_) delete timer_.data();
  if (out_) std::fclose(out_);
}

bool FreezeWatchdog::start(const QString& log_path) {
  if (out_) return true;
  std::FILE* file = std::fopen(QFile::encodeName(log_path).constData(), "ab");
  if (!file) return false;
  out_ = file;
  platform::prepare_stack_dumps();
  try {
    thread_ = std::thread([this] { run(); });
  } catch (...) {
    std::fclose(out_);
    out_ = nullptr;
    return false;
  }
  return true;
}

void FreezeWatchdog::rearm() {
  heartbeat_ns_ = steady_now_ns();
  generation_.fetch_add(1);
  armed_ = true;
}

void FreezeWatchdog::watch(QObject* window) {
  if (timer_) delete timer_.data();
  rearm();
  if (!window) return;
  auto* timer = new QTimer(window);
  QObject::connect(timer, &QTimer::timeout, timer, [this] { rearm(); });
  timer->start(static_cast<int>(rearm_period_.count()));
  timer_ = timer;
}

void FreezeWatchdog::disarm() {
  if (timer_) delete timer_.data();
  armed_ = false;
}

void FreezeWatchdog::run() {
  // One dump per arming: the heartbeat's generation that was dumped last.
  unsigned long long dumped_generation = 0;
  bool dumped_any = false;
  const long long timeout_ns = std::chrono::nanoseconds(timeout_).count();
  const int timeout_seconds =
      static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(timeout_).count());
  while (!stop_) {
    try {
      {
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, std::chrono::milliseconds(50), [this] { return stop_.load(); });
      }
      if (stop_ || !armed_) continue;
      const unsigned long long generation = generation_.load();
      if (dumped_any && generation == dumped_generation) continue;
      if (steady_now_ns() - heartbeat_ns_.load() < timeout_ns) continue;
      // A re-arm that raced with the check above starts a new generation; only a stall that
      // still holds is dumped.
      if (generation_.load() != generation || !armed_) continue;
      platform::write_all_thread_stacks(out_, timeout_seconds);
      dumped_generation = generation;
      dumped_any = true;
      dumps_.fetch_add(1);
    } catch (...) {
      // A failed dump must never take the program down; the next round tries again.
    }
  }
}

namespace {

FreezeWatchdog& process_watchdog() {
  static FreezeWatchdog* watchdog = new FreezeWatchdog();  // lives until the process ends
  return *watchdog;
}

}  // namespace

void _start_freeze_watchdog(QObject* main_window) {
  try {
    FreezeWatchdog& watchdog = process_watchdog();
    if (!watchdog.started() &&
        !watchdog.start(QDir(get_app_base_dir()).filePath(QStringLiteral("freeze_debug.log")))) {
      return;
    }
    watchdog.watch(main_window);
  } catch (...) {
    // Diagnostics only: no watchdog for this run.
  }
}

void stop_freeze_watchdog() {
  try {
    process_watchdog().disarm();
  } catch (...) {
  }
}

}  // namespace pos::app
