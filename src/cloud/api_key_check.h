#pragma once
// The check that the cloud service still accepts the store's saved API key.

#include <memory>
#include <optional>

#include "cloud/request_context.h"

namespace pos::cloud {

// The status the service gives an authenticated request with `key`; none without a store id or
// key (nothing sent) and when no answer came. Only 401 means a refused key.
std::optional<int> probe_api_key(const RequestContext& context, const QString& key);
// One pass over fresh settings: the plain status request and, once it got an answer, the saved
// key's probe unless the re-entry is open or put off; a 401 hands the dialog to the main window
// (the flag stays clear when that is not possible).
void check_store_still_registered(const std::shared_ptr<Background>& shared);

}  // namespace pos::cloud
