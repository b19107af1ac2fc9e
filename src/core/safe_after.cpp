#include "core/safe_after.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <exception>
#include <iostream>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace pos {
namespace {

std::atomic<SafeAfterJob> g_next_job{1};

// Never destroyed: a target that goes at exit, after the statics, still finds them.
struct Jobs {
  std::mutex mutex;
  std::unordered_set<SafeAfterJob> pending;
  // The timers of delayed jobs; only the user-interface thread reads or changes them.
  std::unordered_map<SafeAfterJob, QTimer*> timers;
};
Jobs& g_jobs = *new Jobs;
std::mutex& g_mutex = g_jobs.mutex;
std::unordered_set<SafeAfterJob>& g_pending = g_jobs.pending;
std::unordered_map<SafeAfterJob, QTimer*>& g_timers = g_jobs.timers;

bool pending(SafeAfterJob job) {
  std::lock_guard lock(g_mutex);
  return g_pending.contains(job);
}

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

// On the user-interface thread: the job's timer stops and goes, if it still has one.
void kill_timer(SafeAfterJob job) {
  const auto it = g_timers.find(job);
  if (it == g_timers.end()) return;
  QTimer* timer = it->second;
  g_timers.erase(it);
  delete timer;
}

// A timer of the target's own, so that it goes with the target: one made by
// QTimer::singleShot would stay with the event loop until it fires, an hour later for some.
void start_timer(SafeAfterJob job, QObject* target, int delay,
                 const std::function<void()>& callback) {
  auto* timer = new QTimer();
  timer->setSingleShot(true);
  // A target of another thread cannot be the parent; the timer then watches it instead.
  if (target->thread() == timer->thread()) {
    timer->setParent(target);
  } else {
    QObject::connect(target, &QObject::destroyed, timer, [timer] { delete timer; });
  }
  g_timers.emplace(job, timer);
  // Gone with its target, or cancelled: the job goes too.
  QObject::connect(timer, &QObject::destroyed, [job] {
    g_timers.erase(job);
    take_job(job);
  });
  const QPointer<QObject> guard(target);
  QObject::connect(timer, &QTimer::timeout, timer, [job, guard, callback, timer] {
    g_timers.erase(job);
    timer->deleteLater();
    run_job(job, guard, callback);
  });
  timer->start(delay);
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
          } else if (pending(job)) {
            start_timer(job, target.data(), delay, cb);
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

bool cancel_safe_after(SafeAfterJob job) {
  if (!take_job(job)) return false;
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return true;
  if (QThread::currentThread() == app->thread()) {
    kill_timer(job);
  } else {
    QMetaObject::invokeMethod(
        app, [job] { kill_timer(job); }, Qt::QueuedConnection);
  }
  return true;
}

}  // namespace pos
