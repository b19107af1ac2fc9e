#include "ui/background_job.h"

#include <QRunnable>
#include <QThreadPool>
#include <atomic>
#include <exception>
#include <iostream>
#include <mutex>
#include <vector>

#include "core/safe_after.h"

namespace pos {

struct JobShared {
  QPointer<QObject> owner;
  JobProgressFn on_progress;  // called on the user-interface thread only
  std::atomic<bool> cancelled{false};
  std::mutex mutex;
  std::vector<std::function<void()>> interrupters;
  // The latest progress report, and whether a hand-off of it is already queued.
  std::atomic<int> done{0};
  std::atomic<int> total{0};
  std::atomic<bool> progress_queued{false};

  void cancel() {
    std::vector<std::function<void()>> stop;
    {
      std::lock_guard lock(mutex);
      if (cancelled.exchange(true)) return;
      stop = interrupters;
    }
    for (const auto& interrupt : stop) interrupt();
  }
};

// The user-interface side of a slot: which start is the current one.
struct LatestJob::Slot {
  quint64 generation = 0;
  bool running = false;
};

bool JobControl::cancelled() const { return shared_->cancelled.load(); }

db::Connection JobControl::connect() {
  db::Connection conn = connect_db();
  std::lock_guard lock(shared_->mutex);
  shared_->interrupters.push_back(conn.interrupter());
  if (shared_->cancelled.load()) conn.interrupt();
  return conn;
}

void JobControl::progress(int done, int total) {
  shared_->done.store(done);
  shared_->total.store(total);
  if (!shared_->on_progress || shared_->cancelled.load()) return;
  if (shared_->progress_queued.exchange(true)) return;
  std::shared_ptr<JobShared> shared = shared_;
  _safe_after(shared->owner, 0, [shared] {
    shared->progress_queued.store(false);
    if (!shared->cancelled.load()) shared->on_progress(shared->done.load(), shared->total.load());
  });
}

LatestJob::LatestJob(QObject* owner, QString error_prefix)
    : owner_(owner), error_prefix_(std::move(error_prefix)), slot_(std::make_shared<Slot>()) {}

LatestJob::~LatestJob() { cancel(); }

void LatestJob::cancel() {
  ++slot_->generation;
  slot_->running = false;
  if (current_) current_->cancel();
  current_.reset();
}

bool LatestJob::running() const { return slot_->running; }

quint64 LatestJob::generation() const { return slot_->generation; }

void LatestJob::start_erased(std::function<std::function<void()>(JobControl&)> work,
                             JobProgressFn on_progress, JobFailedFn on_failed) {
  cancel();
  auto shared = std::make_shared<JobShared>();
  shared->owner = owner_;
  shared->on_progress = std::move(on_progress);
  current_ = shared;
  slot_->running = true;
  const quint64 generation = slot_->generation;
  std::shared_ptr<Slot> slot = slot_;
  const QString prefix = error_prefix_;

  QThreadPool::globalInstance()->start([shared, slot, generation, prefix, work = std::move(work),
                                        on_failed = std::move(on_failed)]() {
    std::function<void()> deliver;
    try {
      JobControl control(shared);
      deliver = work(control);
    } catch (const std::exception& e) {
      const QString error = QString::fromUtf8(e.what());
      if (!shared->cancelled.load()) std::cerr << prefix.toStdString() << e.what() << std::endl;
      deliver = [on_failed, error] {
        if (on_failed) on_failed(error);
      };
    } catch (...) {
      if (!shared->cancelled.load())
        std::cerr << prefix.toStdString() << "unknown error" << std::endl;
      deliver = [on_failed] {
        if (on_failed) on_failed(QStringLiteral("unknown error"));
      };
    }
    if (shared->cancelled.load()) return;
    _safe_after(shared->owner, 0, [slot, generation, deliver = std::move(deliver)] {
      // A newer start or a cancel came first: this result belongs to nobody.
      if (slot->generation != generation) return;
      slot->running = false;
      deliver();
    });
  });
}

}  // namespace pos
