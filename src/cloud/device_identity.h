#pragma once
// This program folder's own id towards the cloud service: made once, kept in the settings, so
// the service can tell this computer's records from another installation's.

#include <QString>

#include "core/db.h"
#include "net/http_session.h"

namespace pos::cloud {

// The setting "device_id": a random UUID written the first time it is asked for. Throws
// db::DbError when it can be neither read nor written.
QString device_id(db::Connection& conn);

// "X-Device-ID" with this computer's id, added to the given headers.
net::Pairs with_device(net::Pairs headers, const QString& device);

}  // namespace pos::cloud
