#pragma once
// Loads that run off the user-interface thread where only the newest one counts: each start
// supersedes the earlier ones, whose results are dropped (and whose work is skipped when it has
// not begun yet). Results reach the target through the guarded hand-off.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "core/safe_after.h"

namespace pos {

class LatestLoad {
 public:
  LatestLoad() : latest_(std::make_shared<std::atomic<int>>(0)) {}

  // Runs `work` on the thread pool; `show` gets its result on the user-interface thread while
  // `target` exists and no later load was started. A failing `work` prints "<prefix><error>"
  // and shows nothing, so what is on screen stays; `failed`, when given, then gets the error on
  // the user-interface thread under the same conditions. Returns the load's number.
  template <class Result>
  int start(QObject* target, const char* error_prefix, std::function<Result()> work,
            std::function<void(Result&&)> show, std::function<void(const QString&)> failed = {}) {
    const int number = ++*latest_;
    QPointer<QObject> guard(target);
    std::shared_ptr<std::atomic<int>> latest = latest_;
    std::string prefix = error_prefix;
    QThreadPool::globalInstance()->start([guard, latest, number, prefix, work = std::move(work),
                                          show = std::move(show),
                                          failed = std::move(failed)]() mutable {
      if (latest->load() != number) return;
      auto fail = [&](const QString& error) {
        std::printf("%s%s\n", prefix.c_str(), error.toUtf8().constData());
        std::fflush(stdout);
        if (!failed) return;
        _safe_after(guard, 0, [latest, number, error, failed = std::move(failed)] {
          if (latest->load() == number) failed(error);
        });
      };
      try {
        auto result = std::make_shared<Result>(work());
        _safe_after(guard, 0, [latest, number, result, show = std::move(show)] {
          if (latest->load() == number) show(std::move(*result));
        });
      } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
      } catch (...) {
        fail(QStringLiteral("unknown error"));
      }
    });
    return number;
  }

  // Drops every load started so far.
  void cancel() { ++*latest_; }
  int latest() const { return latest_->load(); }
  bool is_latest(int number) const { return latest_->load() == number; }

 private:
  std::shared_ptr<std::atomic<int>> latest_;
};

}  // namespace pos
