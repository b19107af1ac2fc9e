#pragma once
// Changes the service must hear of that no pending row carries any more: the deletions of
// purchases and wage employees it holds, and the edits of purchases it knows only by their
// ledger entry (recorded on the phone). Each waits here until the service has answered it.

#include <QString>
#include <functional>
#include <optional>

#include "cloud/request_context.h"

namespace pos::cloud {

// Sends every waiting tombstone of "purchase_receipts" (DELETE of the receipt),
// "supplier_transactions" (the phone purchase's delete request) and "wage_employees" (DELETE
// of the employee), oldest first, and removes the ones the service accepted (2xx, or 404:
// already gone there). The rest wait for the next call. Nothing is sent without a store id and
// an API key. Returns how many were accepted; never throws.
int relay_deletions(const RequestContext& context);

// The paid amount a purchase's ledger note records; nullopt when unreadable.
using PaidOfNote = std::function<std::optional<double>(const QString& note)>;

// Sends the edit request of every pending ledger purchase that the service knows by its id and
// that has no receipt here, rebuilt from its lines and note, and marks it synced once the
// service answered 200 while it still holds what was sent. Returns how many were marked;
// never throws.
int relay_purchase_edits(const RequestContext& context, const PaidOfNote& paid_of);

}  // namespace pos::cloud
