#pragma once
// The activity log goes up to the cloud service in batches of 50 rows, at most 300 rows per
// call; each accepted batch is marked synced on its own. Each row goes with its identity at the
// service, so a batch whose answer was lost and that goes again is the same rows there.

#include "cloud/request_context.h"

namespace pos::cloud {

// Sends the pending `activity_log` rows (is_synced 0 or NULL) and marks the accepted ones.
// Nothing without a store id and an API key. Calls from several threads at once take turns, so
// no row goes up twice. Progress and failures go to the sync log; never throws.
void sync_activity_log(const RequestContext& context);

}  // namespace pos::cloud
