#pragma once
// Diagnostic for a frozen window: the user-interface thread re-arms a heartbeat every second;
// when it has not done so for five seconds, the watchdog's own thread appends the stacks of all
// threads to "freeze_debug.log", once per stall.

#include <QPointer>
#include <QString>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

class QObject;

namespace pos::app {

class FreezeWatchdog {
 public:
  explicit FreezeWatchdog(std::chrono::milliseconds timeout = std::chrono::seconds(5),
                          std::chrono::milliseconds rearm_period = std::chrono::seconds(1));
  ~FreezeWatchdog();
  FreezeWatchdog(const FreezeWatchdog&) = delete;
  FreezeWatchdog& operator=(const FreezeWatchdog&) = delete;

  // Opens the log for appending and starts the watching thread; false (and nothing started)
  // when the file cannot be opened. A second call keeps the first file.
  bool start(const QString& log_path);
  bool started() const { return out_ != nullptr; }

  // Re-arms the deadline from now. User-interface thread.
  void rearm();
  // Re-arms now and then every period from a timer living on `window`, which ends with it.
  void watch(QObject* window);
  // No dump until the next rearm (the watched window is gone on purpose, e.g. at logout).
  void disarm();

  int dumps_written() const { return dumps_.load(); }

 private:
  void run();

  const std::chrono::milliseconds timeout_;
  const std::chrono::milliseconds rearm_period_;
  std::FILE* out_ = nullptr;
  std::atomic<long long> heartbeat_ns_{0};
  std::atomic<unsigned long long> generation_{0};
  std::atomic<bool> armed_{false};
  std::atomic<int> dumps_{0};
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
  std::thread thread_;
  QPointer<QTimer> timer_;
};

// The process's one watchdog on "freeze_debug.log" in the program folder, watching the given
// main window. Fails silently (no watchdog) when the file cannot be opened.
void _start_freeze_watchdog(QObject* main_window);
// Stops re-arming and disarms the process's watchdog (the main window goes away at logout).
void stop_freeze_watchdog();

}  // namespace pos::app
