#include "cloud/sync_payload.h"

#include "cloud/pulls/pulls.h"
#include "core/db.h"
