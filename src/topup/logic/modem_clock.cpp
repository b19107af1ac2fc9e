/*
 * Backs the clock interface with the standard steady clock and a real thread sleep, shared through
 * one instance built on first use.
 */
#include "topup/logic/modem_clock.h"

#include <thread>

namespace pos::topup {

namespace {

class SystemModemClock : public ModemClock {
 public:
  std::chrono::milliseconds now() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
  }
  void sleep(std::chrono::milliseconds duration) const override {
    // A wait of zero or less returns at once.
    if (duration.count() > 0) std::this_thread::sleep_for(duration);
  }
};

}  // namespace

const ModemClock& system_modem_clock() {
  static const SystemModemClock clock;
  return clock;
}

}  // namespace pos::topup
