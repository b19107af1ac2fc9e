#include "core/device_id.h"

#include <QUuid>

namespace pos {

QString renew_device_id(db::Connection& conn) {
  const QString made = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
  set_setting(conn, QStringLiteral("device_id"), made);
  return made;
}

}  // namespace pos
