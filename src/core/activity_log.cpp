#include "core/activity_log.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <exception>

#include "core/clock.h"
#include "core/db.h"
#include "core/device_id.h"

namespace pos {

namespace {

const QString kDeviceTag = QStringLiteral("#computer");

// A name that already carries a device tag ("ali#mobile") is kept as it is.
QString tagged_user_name(const QString& user_name) {
  if (!user_name.isEmpty() && user_name.contains(QLatin1Char('#'))) return user_name;
  return user_name + kDeviceTag;
}

// ISO 8601 local time; the fraction is written in microseconds, and left out when zero.
QString failure_time() {
  const QDateTime now = clock::now();
  QString text = now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
  const int ms = now.time().msec();
  if (ms != 0) text += QStringLiteral(".%1").arg(ms * 1000, 6, 10, QLatin1Char('0'));
  return text;
}

// Keeps the entry for later review; a failure here is given up silently.
void append_fallback_line(const QStringList& fields) {
  QFile file(QDir(get_app_base_dir()).filePath(QStringLiteral("activity_log_failed.txt")));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return;
  file.write((fields.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8());
}

}  // namespace

void log_activity(const QString& user_name, const QString& action_type, const QString& entity_type,
                  const QString& entity_name, const QString& details, db::Connection* conn) {
  // The row is made with its identity at the service, so an upload sent again after a lost
  // answer is the same rows there.
  static const IdentifiedInsert insert = identified_insert(
      ServiceTable::ActivityLog,
      QStringLiteral("user_name, action_type, entity_type, entity_name, details, is_synced"),
      QStringLiteral("?, ?, ?, ?, ?, 0"));
  const db::Params params{tagged_user_name(user_name), action_type, entity_type, entity_name,
                          details};
  // In the caller's transaction the row is part of its write: a failure must undo all of it.
  if (conn) {
    insert_identified_row(*conn, insert, params);
    return;
  }
  QString error;
  try {
    db::Connection own = connect_db();
    db::WriteTransaction txn(own);
    insert_identified_row(own, insert, params);
    txn.commit();
    return;
  } catch (const std::exception& e) {
    error = QString::fromUtf8(e.what());
  } catch (...) {
    error = QStringLiteral("unknown error");
  }
  try {
    std::printf("Error logging activity: %s\n", error.toUtf8().constData());
    std::fflush(stdout);
    append_fallback_line(
        {failure_time(), user_name, action_type, entity_type, entity_name, details, error});
  } catch (...) {
  }
}

}  // namespace pos
