#pragma once
// When sync cycles start: at most one at a time, on a thread of the manager's, and the loop that
// starts them at the chosen cadence (a countdown of the interval, every 30 seconds in direct
// mode, a look every 10 seconds while automatic sync is off or the store unregistered).

#include <functional>
#include <memory>

#include "cloud/background.h"
#include "cloud/sync_cycle.h"

namespace pos::cloud {

// Starts one cycle unless cloud sync is switched off here, one runs already or a restore holds
// the writers; `ended` runs on the cycle's thread once it has ended, on every path. False when
// no cycle started (`ended` is then never called).
bool start_sync_cycle(const std::shared_ptr<Background>& shared, const CycleSetup& setup,
                      std::function<void()> ended);

// The loop's body, on the calling thread until the manager stops. Reads the switch, the store id
// and the interval afresh at every step; tells its countdown through the background's callback.
void run_auto_sync_loop(Background& shared, const std::function<void()>& start_cycle);

}  // namespace pos::cloud
