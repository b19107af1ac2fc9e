#pragma once
// Batches handed from one thread to another in order, with the emptied ones coming back for
// reuse. The queue is bounded, so a slow taker holds the giver back instead of the whole work
// piling up in memory. `Batch` has clear().

#include <condition_variable>
#include <deque>
#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

namespace pos {

// Thrown by Handover::hand_on once the taking side has stopped, to end the giving early.
struct HandoverStopped {};

template <class Batch>
class Handover {
 public:
  explicit Handover(size_t waiting = 8) : waiting_(waiting) {}

  // An emptied batch, or a new one.
  std::unique_ptr<Batch> take_empty() {
    {
      const std::lock_guard lock(mutex_);
      if (!spare_.empty()) {
        auto batch = std::move(spare_.back());
        spare_.pop_back();
        return batch;
      }
    }
    return std::make_unique<Batch>();
  }
  // False once the taking side stopped: nothing more is wanted.
  bool push(std::unique_ptr<Batch> batch) {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [this] { return full_.size() < waiting_ || stopped_; });
    if (stopped_) return false;
    full_.push_back(std::move(batch));
    lock.unlock();
    ready_.notify_one();
    return true;
  }
  // push, ending the giving side with HandoverStopped once the taking side stopped.
  void hand_on(std::unique_ptr<Batch> batch) {
    if (!push(std::move(batch))) throw HandoverStopped{};
  }
  // No more batches will come.
  void finish() {
    {
      const std::lock_guard lock(mutex_);
      finished_ = true;
    }
    ready_.notify_one();
  }
  // The giving side failed: what waits is dropped, not taken.
  void abandon() {
    {
      const std::lock_guard lock(mutex_);
      full_.clear();
      finished_ = true;
    }
    ready_.notify_one();
  }
  // The next batch, null once finished and all taken.
  std::unique_ptr<Batch> pop() {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [this] { return !full_.empty() || finished_; });
    if (full_.empty()) return nullptr;
    auto batch = std::move(full_.front());
    full_.pop_front();
    lock.unlock();
    room_.notify_one();
    return batch;
  }
  void give_back(std::unique_ptr<Batch> batch) {
    batch->clear();
    const std::lock_guard lock(mutex_);
    spare_.push_back(std::move(batch));
  }
  // The taking side gave up; a waiting push returns false.
  void stop() {
    {
      const std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    room_.notify_one();
  }

 private:
  const size_t waiting_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::condition_variable room_;
  std::deque<std::unique_ptr<Batch>> full_;
  std::vector<std::unique_ptr<Batch>> spare_;
  bool finished_ = false;
  bool stopped_ = false;
};

// Runs take(hand) on a thread of its own, popping batches until none is left, and give(hand) on
// the calling thread, handing batches on; returns what take returns. Whatever fails, both sides
// have stopped before this returns: an error of the taking side is rethrown first, then one of
// the giving side.
template <class Batch, class Take, class Give>
auto hand_over(Handover<Batch>& hand, Take&& take, Give&& give) -> decltype(take(hand)) {
  using Result = decltype(take(hand));
  std::future<Result> taken = std::async(std::launch::async, [&]() -> Result {
    try {
      return take(hand);
    } catch (...) {
      hand.stop();
      throw;
    }
  });
  // However this ends, the taking thread is let go before it is waited for.
  struct LetGo {
    Handover<Batch>& hand;
    ~LetGo() { hand.abandon(); }
  } let_go{hand};
  std::exception_ptr give_error;
  try {
    give(hand);
  } catch (const HandoverStopped&) {
    // The taking side's own error is rethrown below.
  } catch (...) {
    give_error = std::current_exception();
  }
  if (give_error) {
    hand.abandon();
  } else {
    hand.finish();
  }
  if constexpr (std::is_void_v<Result>) {
    taken.get();
    if (give_error) std::rethrow_exception(give_error);
  } else {
    Result result = taken.get();
    if (give_error) std::rethrow_exception(give_error);
    return result;
  }
}

}  // namespace pos
