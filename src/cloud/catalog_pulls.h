#pragma once
// The catalogue side of the sync cycle: the store's categories as the service holds them, the
// shared catalogue's names, categories and pictures for this shop's barcodes, and the removal of
// the categories the cycle emptied. Rows waiting to be uploaded (is_synced 0) are never changed
// or removed here, and the raw-materials category stays.

#include <set>

#include "cloud/request_context.h"

namespace pos::cloud {

// Mirrors the service's category list into `categories` by name: names and pictures of known
// ones, new ones added, synced ones the service no longer has removed (their products keep no
// category). True once applied; false for the switch off, no usable answer or an error (nothing
// written then). Writes nothing to the sync log.
bool pull_categories_from_server(const RequestContext& context);

// Applies the catalogue entries for this shop's barcodes: main, English and French names,
// category (made when missing) and pictures, each changed product set pending. True once
// applied (also with nothing to apply); false otherwise, nothing written then.
bool pull_catalog_updates_for_products(const RequestContext& context);

// The categories that hold a product now; empty when the database cannot be read.
std::set<qint64> category_ids_with_products();

// Removes the categories of `ids_before` that hold no product now, each with a tombstone and a
// sync-log line, all in one transaction; an error removes none.
void delete_categories_emptied(const RequestContext& context, const std::set<qint64>& ids_before);

}  // namespace pos::cloud
