#pragma once
// One sync cycle, as plain steps on the calling thread: the activity log goes up, the pushes and
// relays go out, the bulk upload is sent and what it carried marked, then the customer payments
// held back for the sales it carried, the category and catalogue pulls and the clean-up run, and
// once no push runs any more, the pulls of remote changes.

#include <memory>
#include <optional>

#include "cloud/catalog_pulls.h"
#include "cloud/pushes.h"
#include "cloud/relays.h"
#include "cloud/request_context.h"

namespace pos::cloud {

struct CycleSetup {
  std::shared_ptr<PushState> pushes;  // shared with the pages' launches
  PaidOfNote paid_of;                 // reads a purchase note for the edit relay
};

// What one cycle did, for tests and the bench.
struct CycleRun {
  bool registered = false;  // a store id and a key were set
  bool uploaded = false;    // the bulk upload was sent and answered
  int status = 0;           // its answer's status
  int marked = 0;
  bool pulled = false;  // the pulls of remote changes ran
  bool unreachable = false;
};

// Runs the cycle; never throws: every failure is reported in the sync log.
CycleRun run_sync(const RequestContext& context, const CycleSetup& setup);

}  // namespace pos::cloud
