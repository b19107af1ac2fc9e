#pragma once
// Work off the user-interface thread for reports, exports and viewers: runs on the shared
// thread pool, reports progress, stops on Cancel (a running statement included), and hands its
// result back through _safe_after. Only the newest job of a slot is ever delivered.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "core/db.h"

namespace pos {

struct JobShared;

// What a running job shares with the page that started it. Used on the worker thread.
class JobControl {
 public:
  explicit JobControl(std::shared_ptr<JobShared> shared) : shared_(std::move(shared)) {}

  // True once Cancel was pressed or a newer job of the slot started.
  bool cancelled() const;
  // A connection of the job's own; cancelling interrupts whatever statement runs on it.
  db::Connection connect();
  // `done` of `total` steps; the page hears the latest report (reports in between may merge).
  void progress(int done, int total);

 private:
  std::shared_ptr<JobShared> shared_;
};

using JobProgressFn = std::function<void(int done, int total)>;
using JobFailedFn = std::function<void(const QString& error)>;

// One slot of background work, kept by a page (or one area of it). Starting a job supersedes
// the previous one: that one is cancelled and nothing of it reaches the page any more. Use it on
// the user-interface thread only; results, progress and failures arrive there, only while
// `owner` exists.
class LatestJob {
 public:
  // `error_prefix` starts the console line of a job that throws ("Dashboard Data Error: ").
  LatestJob(QObject* owner, QString error_prefix);
  ~LatestJob();
  LatestJob(const LatestJob&) = delete;
  LatestJob& operator=(const LatestJob&) = delete;

  template <class T>
  void start(std::function<T(JobControl&)> work, std::function<void(T)> on_done,
             JobProgressFn on_progress = {}, JobFailedFn on_failed = {}) {
    start_erased(
        [work = std::move(work),
         on_done = std::move(on_done)](JobControl& control) -> std::function<void()> {
          auto result = std::make_shared<T>(work(control));
          return [on_done, result] { on_done(std::move(*result)); };
        },
        std::move(on_progress), std::move(on_failed));
  }

  // Stops the running job, if any: its statement is interrupted, its result dropped.
  void cancel();
  // From a start until its result or failure is delivered, or it is cancelled.
  bool running() const;
  // Counts the jobs started (and cancels); a delivery carries the number of its start.
  quint64 generation() const;

 private:
  struct Slot;
  void start_erased(std::function<std::function<void()>(JobControl&)> work,
                    JobProgressFn on_progress, JobFailedFn on_failed);

  QPointer<QObject> owner_;
  QString error_prefix_;
  std::shared_ptr<Slot> slot_;
  std::shared_ptr<JobShared> current_;
};

}  // namespace pos
