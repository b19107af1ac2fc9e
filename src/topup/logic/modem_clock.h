#pragma once
// Every wait of a modem exchange goes through this clock, so tests can run the exchanges'
// seconds of settling, polling and quiet faster.

#include <chrono>

namespace pos::topup {

class ModemClock {
 public:
  virtual ~ModemClock() = default;
  // A steady time; only differences count.
  virtual std::chrono::milliseconds now() const = 0;
  virtual void sleep(std::chrono::milliseconds duration) const = 0;
};

// The real steady clock.
const ModemClock& system_modem_clock();

}  // namespace pos::topup
