#include "cloud/activity_upload.h"

#include <exception>
#include <mutex>

#include "core/db.h"
#include "core/device_id.h"
#include "core/display_translation.h"
#include "core/json.h"
#include "core/translator.h"

namespace pos::cloud {

namespace {

constexpr int kCallCap = 300;
constexpr double kTimeout = 120;

// The rows live in one database, whichever manager sends them.
std::mutex& upload_mutex() {
  static std::mutex m;
  return m;
}

json::Value text_or_null(const db::Row& row, int i) {
  return row.is_null(i) ? json::Value() : json::Value(row.text(i));
}

QString error_text(const std::exception& e) { return QString::fromUtf8(e.what()); }

const QString kPendingRows = QStringLiteral(
    "SELECT id, user_name, action_type, entity_type, entity_name, details, timestamp, "
    "service_key FROM activity_log WHERE is_synced IS NULL OR is_synced = 0 ORDER BY id LIMIT 50");

// The next batch, each row with its identity at the service. A row written without one (by no
// writer of this program) takes it, and keeps it, before it is first sent, so a batch sent again
// after a lost answer is the same rows there.
std::vector<db::Row> keyed_pending_rows(db::Connection& conn) {
  std::vector<db::Row> rows = conn.execute(kPendingRows);
  bool unkeyed = false;
  for (const db::Row& r : rows) unkeyed = unkeyed || r.is_null(7) || r.text(7).isEmpty();
  if (!unkeyed) return rows;
  db::WriteTransaction txn(conn);
  for (const db::Row& r : conn.execute(kPendingRows)) {
    if (r.is_null(7) || r.text(7).isEmpty())
      stamp_service_key(conn, ServiceTable::ActivityLog, r.integer(0));
  }
  rows = conn.execute(kPendingRows);
  txn.commit();
  return rows;
}

}  // namespace

void sync_activity_log(const RequestContext& context) {
  if (!context.has_store_id() || !context.has_api_key()) return;
  std::lock_guard turn(upload_mutex());
  try {
    auto conn = connect_db();
    int count = 0;
    while (count < kCallCap && !context.stopped()) {
      const std::vector<db::Row> rows = keyed_pending_rows(conn);
      if (rows.empty()) break;
      context.add_log(
          log_count("log_activity_uploading", qint64(rows.size())).without_unsupported_emoji());
      std::optional<net::Response> answer;
      try {
        json::Array items;
        items.reserve(rows.size());
        for (const db::Row& r : rows) {
          items.push_back(json::Value::object({{"user_name", text_or_null(r, 1)},
                                               {"action_type", text_or_null(r, 2)},
                                               {"entity_type", text_or_null(r, 3)},
                                               {"entity_name", text_or_null(r, 4)},
                                               {"details", text_or_null(r, 5)},
                                               {"timestamp", text_or_null(r, 6)},
                                               {"service_key", text_or_null(r, 7)}}));
        }
        net::RequestOptions options;
        options.headers = {{"X-API-Key", *context.api_key()},
                           {"X-Store-ID", *context.store_id},
                           {"Content-Type", "application/json"}};
        options.json = json::Value(std::move(items));
        options.timeout = kTimeout;
        answer = context.make_request(QStringLiteral("POST"),
                                      context.store_path() + QStringLiteral("/activity_log/batch"),
                                      options);
        if (!answer) throw std::runtime_error("no answer");
      } catch (const std::exception& e) {
        context.add_log(log_text("log_activity_upload_failed", {error_text(e)}));
        break;
      }
      if (answer->status != 200 && answer->status != 201) break;
      db::Params ids;
      for (const db::Row& r : rows) ids.push_back(r.integer(0));
      conn.execute(QStringLiteral("UPDATE activity_log SET is_synced = 1 WHERE id IN (%1)")
                       .arg(db::placeholders(ids.size())),
                   ids);
      conn.commit();
      count += int(ids.size());
      context.add_log(log_count("log_activity_synced", qint64(ids.size())));
    }
  } catch (const std::exception& e) {
    context.add_log(log_text("log_activity_sync_error", {error_text(e)}));
  } catch (...) {
    context.add_log(log_text("log_activity_sync_error", {QStringLiteral("unknown error")}));
  }
}

}  // namespace pos::cloud
