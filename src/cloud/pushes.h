#pragma once
// The pushes of records that change a debt or belong to the expense, wage and recipe books: one
// request per pending row, each row marked on its own once the service has accepted it.
//
// A row is marked synced only while it still holds what was sent; what was sent is kept, so a
// row the service holds under a creating POST (a payment, an expense, a wage transaction) is
// never posted twice: when such a row is pending again, it is marked synced unsent and the sync
// log says once that its change stays on this computer.

#include <QString>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

#include "cloud/request_context.h"
#include "core/db.h"

namespace pos::cloud {

enum class PushKind {
  Recipes,
  PurchaseReceipts,
  SupplierPayments,
  CustomerPayments,
  Expenses,
  WageEmployees,
  WageTransactions,
};
constexpr int kPushKinds = 7;

// What one run did, for tests and callers that wait.
struct PushRun {
  bool opened = false;  // the database was opened and the pending rows read
  int selected = 0;
  int sent = 0;        // requests that got an answer or failed
  int accepted = 0;    // answered with one of the kind's success codes
  int marked = 0;      // marked synced after an accepted answer
  int kept_local = 0;  // held already by the service: marked synced, not sent
  int skipped = 0;
};

struct PushTuning {
  // Replaces every kind's time-out (tests).
  std::optional<double> timeout;
};

// Sends every pending row of the kind, on the calling thread. Never throws.
PushRun run_push(PushKind kind, const RequestContext& context, const PushTuning& tuning = {});

// What every launch of one manager shares: the running flags and the workers in flight, so a
// page's launch and the sync cycle's never run one kind twice at once.
struct PushState {
  std::array<std::atomic<bool>, kPushKinds> running{};
  PushTuning tuning;
  std::mutex mutex;
  std::condition_variable idle;
  int active = 0;  // workers handed over and not yet ended
};

// Decides on the caller's thread and returns at once; the worker runs on a thread of the
// context's manager. Of two launches of a kind that has a running flag (all but recipes),
// arriving together, exactly one starts a worker; the flag is released on every way out. The
// caller has checked the "cloud_sync" switch; nothing starts without a store id and a key.
bool launch_push(const std::shared_ptr<PushState>& state, PushKind kind,
                 const RequestContext& context);
// Waits until no worker of `state` runs; false when the manager stops or `timeout` passes first.
bool wait_pushes_idle(PushState& state, const RequestContext& context,
                      std::chrono::milliseconds timeout);

}  // namespace pos::cloud
