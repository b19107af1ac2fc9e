#include "cloud/sync_payload.h"

#include "core/db.h"

// The pulls' own statement helpers are the wrapper's; a pull is only named in a comment:
// pulls::take_uploaded_customer_ids stores the ids.
QString marked(qsizetype n) { return QStringLiteral("rowid IN (%1)").arg(db::placeholders(n)); }
