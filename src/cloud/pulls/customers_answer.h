#pragma once
// The customers list a sync cycle fetched before its upload, kept for the customers pull after
// it while it still holds. It holds while nothing it counts has gone up since: no customer,
// sale, return or deletion in the upload, whether the service took it or not, and no payment or
// deletion sent by the pushes and relays. This class alone says so.

#include <QString>
#include <optional>

#include "cloud/sync_payload.h"
#include "core/db.h"
#include "core/json.h"

namespace pos::cloud::pulls {

class CustomersAnswer {
 public:
  // The answer as fetched; what waits to be sent is read from `conn` as it stood before the
  // request went out.
  void keep(json::Value answer, QString sends_waiting);
  // What waits to be sent that the list counts once it goes, as one text, read before the
  // fetch and handed to keep.
  static QString sends_waiting(db::Connection& conn);
  // The upload went out with this payload.
  void upload_sent(const SyncPayload& payload);
  // The kept answer, when it still holds; what waits to be sent is read again.
  const json::Value* still_holding(db::Connection& conn) const;

 private:
  std::optional<json::Value> answer_;
  QString sends_waiting_;
};

}  // namespace pos::cloud::pulls
