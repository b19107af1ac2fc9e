/*
 * Keeps named keys in a hash and passes reads, writes and removals through one private helper,
 * which counts the call and then fails it, runs it at once on the caller's thread, or leaves it to
 * a new thread. `put` and `held` reach the same hash directly, whatever the mode, so a test can
 * seed and inspect it. One mutex guards the state shared with the late threads.
 */
#pragma once
// A credential store in memory for tests: it answers, fails, or answers only after a delay, as
// a test sets it. Answers that come late are given from its own thread, joined when it goes.

#include <QHash>
#include <QString>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "cloud/api_key_store.h"

namespace pos::test {

class FakeKeyStore : public cloud::ApiKeyStore {
 public:
  enum class Mode { Answers, Fails, Slow };

  // Waits out late answers still sleeping, since their work uses this object's hash and mutex;
  // with the default delay that can take five seconds.
  ~FakeKeyStore() override {
    for (std::thread& t : late_) t.join();
  }

  void set_mode(Mode mode, std::chrono::milliseconds delay = std::chrono::seconds(5)) {
    std::lock_guard guard(mutex_);
    mode_ = mode;
    delay_ = delay;
  }
  std::optional<QString> held(const QString& name) const {
    std::lock_guard guard(mutex_);
    if (!keys_.contains(name)) return std::nullopt;
    return keys_.value(name);
  }
  void put(const QString& name, const QString& key) {
    std::lock_guard guard(mutex_);
    keys_.insert(name, key);
  }
  int calls() const {
    std::lock_guard guard(mutex_);
    return calls_;
  }

  void read(const QString& name, std::function<void(Read)> done) override {
    answer(
        [this, name] {
          std::lock_guard guard(mutex_);
          if (!keys_.contains(name)) return Read{Answer::Missing, QString()};
          return Read{Answer::Found, keys_.value(name)};
        },
        Read{Answer::Failed, QString()}, std::move(done));
  }
  void write(const QString& name, const QString& key, std::function<void(bool)> done) override {
    answer(
        [this, name, key] {
          std::lock_guard guard(mutex_);
          keys_.insert(name, key);
          return true;
        },
        false, std::move(done));
  }
  void remove(const QString& name, std::function<void(bool)> done) override {
    answer(
        [this, name] {
          std::lock_guard guard(mutex_);
          keys_.remove(name);
          return true;
        },
        false, std::move(done));
  }

 private:
  // In `Fails` mode `work` never runs, so a failed write or remove leaves the hash as it was.
  template <class T, class Work>
  void answer(Work work, T failed, std::function<void(T)> done) {
    Mode mode;
    std::chrono::milliseconds delay;
    {
      // Released before `work` runs, because `work` locks the same non-recursive mutex.
      std::lock_guard guard(mutex_);
      ++calls_;
      mode = mode_;
      delay = delay_;
    }
    if (mode == Mode::Fails) return done(failed);
    if (mode == Mode::Answers) return done(work());
    std::lock_guard guard(mutex_);
    late_.emplace_back([work, delay, done] {
      std::this_thread::sleep_for(delay);
      // The hash is touched only now: a slow read gives the key held after the delay, not at the
      // call.
      done(work());
    });
  }

  mutable std::mutex mutex_;
  Mode mode_ = Mode::Answers;
  std::chrono::milliseconds delay_{0};
  QHash<QString, QString> keys_;
  int calls_ = 0;
  std::vector<std::thread> late_;
};

}  // namespace pos::test
