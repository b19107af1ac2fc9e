#pragma once
// Batches handed from one thread to another in order, with the emptied ones coming back for
// reuse. The queue is bounded, so a slow taker holds the giver back instead of the whole work
// piling up in memory. `Batch` has clear().

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace pos {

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

}  // namespace pos
