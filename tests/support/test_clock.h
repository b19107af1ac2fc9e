#pragma once
// A clock the test sets and moves on; the program reads it through clock::now() while it lives.

#include <QDateTime>
#include <mutex>

#include "core/clock.h"

namespace pos::test {

class TestClock : public clock::TimeSource {
 public:
  explicit TestClock(const QDateTime& start);
  // Puts the system clock back.
  ~TestClock() override;
  TestClock(const TestClock&) = delete;
  TestClock& operator=(const TestClock&) = delete;

  void set(const QDateTime& t);
  void advance(qint64 seconds);
  QDateTime now() const override;

 private:
  mutable std::mutex mutex_;
  QDateTime now_;
};

}  // namespace pos::test
