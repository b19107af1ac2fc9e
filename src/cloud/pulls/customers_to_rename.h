#pragma once
// Customers that another computer of an older version made under a name a built-in customer
// shows ("Cash Customer", "عميل نقدي"): the pulls keep them and their records, and the shop is
// told to rename them.

#include "cloud/pulls/pull_frame.h"

namespace pos::cloud::pulls {

// One sync-log line for each customer under such a name (reads_as_reserved_customer) in the
// first customers pull that finds her so: the settings keep the ids of those told that are still
// under such a name, so she is told again only after a rename away and back. An id counts as
// told only once its line is stored (PullWriter::tell_once_stored): a stop before that tells her
// in the next pull.
void tell_customers_to_rename(PullWriter& w);

}  // namespace pos::cloud::pulls
