#pragma once
// A modem clock that runs the exchanges' seconds ten times faster: the fake modem still
// answers in real time, within a millisecond or two.

#include <chrono>
#include <thread>

#include "topup/logic/modem_clock.h"

namespace pos::topup {

class ScaledClock : public ModemClock {
 public:
  explicit ScaledClock(int factor = 10)
      : factor_(factor), start_(std::chrono::steady_clock::now()) {}
  std::chrono::milliseconds now() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start_) *
           factor_;
  }
  void sleep(std::chrono::milliseconds d) const override {
    if (d.count() > 0) std::this_thread::sleep_for(std::chrono::microseconds(d) / factor_);
  }

 private:
  int factor_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace pos::topup
