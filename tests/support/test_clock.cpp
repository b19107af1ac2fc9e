/*
 * Holds one time behind a mutex and is the installed time source from constructor to destructor;
 * destroying an instance uninstalls whichever source is current.
 */
#include "support/test_clock.h"

namespace pos::test {

TestClock::TestClock(const QDateTime& start) : now_(start) {
  clock::set_time_source_for_tests(this);
}

TestClock::~TestClock() { clock::set_time_source_for_tests(nullptr); }

void TestClock::set(const QDateTime& t) {
  std::lock_guard lock(mutex_);
  now_ = t;
}

void TestClock::advance(qint64 seconds) {
  std::lock_guard lock(mutex_);
  now_ = now_.addSecs(seconds);
}

QDateTime TestClock::now() const {
  std::lock_guard lock(mutex_);
  return now_;
}

}  // namespace pos::test
