#pragma once
// Purchases deleted here that the cloud service holds: their tombstones wait in
// "deleted_records" and go out one request each, oldest first, until the service accepts them.

#include "cloud/cloud_sync_manager.h"

namespace pos::cloud {

// Sends every waiting purchase tombstone ("purchase_receipts": DELETE of the receipt;
// "supplier_transactions": the phone purchase's delete request) and removes the ones the
// service accepted (2xx, or 404: already gone there). The rest wait for the next call. Nothing
// is sent without a store id and an API key. Returns how many were accepted; never throws.
int relay_purchase_deletions(const RequestContext& context);

}  // namespace pos::cloud
