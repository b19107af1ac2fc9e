#include "cloud/device_identity.h"

#include "core/device_id.h"

namespace pos::cloud {

QString device_id(db::Connection& conn) {
  if (auto stored = stored_device_id(conn)) return *stored;
  // Two threads asking at once keep the first id written.
  db::WriteTransaction txn(conn);
  const QString made = current_device_id(conn);
  txn.commit();
  return made;
}

net::Pairs with_device(net::Pairs headers, const QString& device) {
  headers.push_back({QStringLiteral("X-Device-ID"), device});
  return headers;
}

}  // namespace pos::cloud
