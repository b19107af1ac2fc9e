#pragma once
// A camera for the scanner's widget tests: it hands over the frames the test gives it, as a
// camera would, and counts its releases.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "car_parts/logic/scan_loop.h"

namespace pos::test {

// The listed frames first, then the idle frame at a steady pace, or nothing when there is none.
class FakeCamera : public car_parts::FrameSource {
 public:
  std::optional<QImage> read(std::chrono::milliseconds wait) override {
    std::unique_lock lock(mutex_);
    if (frames_.empty())
      changed_.wait_for(lock, std::min<std::chrono::milliseconds>(wait, kFramePace));
    if (!frames_.empty()) {
      QImage frame = frames_.front();
      frames_.pop_front();
      return frame;
    }
    if (idle_.isNull()) return std::nullopt;
    return idle_;
  }
  void release() override { ++releases; }

  void push(const QImage& frame) {
    {
      std::lock_guard lock(mutex_);
      frames_.push_back(frame);
    }
    changed_.notify_all();
  }
  void set_idle(const QImage& frame) {
    std::lock_guard lock(mutex_);
    idle_ = frame;
  }

  std::atomic<int> releases{0};

 private:
  static constexpr std::chrono::milliseconds kFramePace{10};
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<QImage> frames_;
  QImage idle_;
};

// A clock that stands still, and one that leaps a second at every look.
inline car_parts::LoopClock still_clock() {
  const auto start = std::chrono::steady_clock::now();
  return {[start] { return start; }, [](std::chrono::milliseconds) {}};
}
inline car_parts::LoopClock leaping_clock() {
  auto seconds = std::make_shared<std::atomic<int>>(0);
  const auto start = std::chrono::steady_clock::now();
  return {[seconds, start] { return start + std::chrono::seconds(seconds->fetch_add(1)); },
          [](std::chrono::milliseconds) {}};
}

}  // namespace pos::test
