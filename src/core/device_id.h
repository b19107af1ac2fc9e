#pragma once
// This computer's id towards the cloud service: the setting "device_id". The service knows each
// record by it and the record's local id, so a computer whose ids start again is a new device.

#include <QString>

#include "core/db.h"

namespace pos {

// Stores a new id (a random UUID, in lower case without braces) inside the caller's transaction
// and returns it.
QString renew_device_id(db::Connection& conn);

}  // namespace pos
