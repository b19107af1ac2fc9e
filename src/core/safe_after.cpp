#include "core/safe_after.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>
#include <atomic>
#include <exception>
#include <iostream>
#include <mutex>
#include <unordered_set>

namespace pos {
namespace {

std::atomic<SafeAfterJob> g_next_job{1};
std::mutex g_mutex;
std::unordered_set<SafeAfterJob> g_pending;

// True when the job was still pending; it is pending no more afterwards.
bool take_job(SafeAfterJob job) {
  std::lock_guard lock(g_mutex);
  return g_pending.erase(job) > 0;
}

void run_job(SafeAfterJob job, const QPointer<QObject>& target,
             const std::function<void()>& callback) {
  if (!take_job(job) || !target) return;
  try {
    callback();
  } catch (const std::exception& e) {
    std::cerr << "Scheduled callback error: " << e.what() << std::endl;
  } catch (...) {
    std::cerr << "Scheduled callback error: unknown error" << std::endl;
  }
}

}  // namespace

std::optional<SafeAfterJob> _safe_after(const QPointer<QObject>& target, int delay_ms,
                                        std::function<void()> callback) {
  try {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !callback || target.isNull()) return std::nullopt;
    const SafeAfterJob job = g_next_job.fetch_add(1);
    {
      std::lock_guard lock(g_mutex);
      g_pending.insert(job);
    }
    // The application object lives on the user-interface thread for the whole run, so posting
    // to it is safe from any thread; the target is only looked at there.
    const int delay = delay_ms < 0 ? 0 : delay_ms;
    const bool posted = QMetaObject::invokeMethod(
        app,
        [job, target, delay, cb = std::move(callback)]() {
          if (!target) {
            take_job(job);
            return;
          }
          if (delay == 0) {
            run_job(job, target, cb);
          } else {
            QTimer::singleShot(delay, target.data(),
                               [job, target, cb]() { run_job(job, target, cb); });
          }
        },
        Qt::QueuedConnection);
    if (!posted) {
      take_job(job);
      return std::nullopt;
    }
    return job;
  } catch (...) {
    return std::nullopt;
  }
}

bool cancel_safe_after(SafeAfterJob job) { return take_job(job); }

}  // namespace pos
