/*
 * Sends single requests about the store's settings and reduces each answer to a small result the
 * caller can show. The switch and whitelist calls share the store paths and header helpers, and
 * turn a thrown error into the same result as a missing answer. The reset and the health check
 * keep the error's text instead. A successful reset and a saved connection are also written to the
 * activity log, which is uploaded at once through record_activity.
 */
#include "cloud/store_settings.h"

#include <exception>

#include "cloud/activity_upload.h"
#include "cloud/store_status.h"
#include "core/activity_log.h"
#include "core/json.h"
#include "core/text.h"
#include "core/translator.h"

namespace pos::cloud {

namespace {

constexpr double kSettingTimeout = 15;
constexpr double kResetTimeout = 30;
constexpr double kHealthTimeout = 10;

QString restricted_path(const RequestContext& context) {
  return context.store_path() + QStringLiteral("/settings/restricted-products");
}

QString whitelist_path(const RequestContext& context) {
  return context.store_path() + QStringLiteral("/whitelist-emails");
}

net::RequestOptions read_options(const RequestContext& context) {
  net::RequestOptions options;
  options.headers = context.store_headers();
  options.timeout = kSettingTimeout;
  return options;
}

// POST of a JSON body with the store headers; the answer's status, none without one.
std::optional<int> post_setting(const RequestContext& context, const QString& url,
                                json::Value body) {
  // Header building and JSON encoding sit inside the try along with the request, so an error in
  // any of them also becomes "no status". Callers can then compare the result directly with the
  // codes they accept.
  try {
    net::RequestOptions options;
    options.headers = context.store_json_headers();
    options.json = std::move(body);
    options.timeout = kSettingTimeout;
    const std::optional<net::Response> answer =
        context.make_request(QStringLiteral("POST"), url, options);
    if (!answer) return std::nullopt;
    return answer->status;
  } catch (...) {
    return std::nullopt;
  }
}

// An entry id is any scalar; it goes back as the text it was sent as.
QString scalar_text(const json::Value& value) {
  // Null, arrays and objects fall through to an empty text. An integer id 7 becomes "7", which
  // delete_whitelist_email later puts in the path.
  if (value.is_string()) return value.as_string();
  if (value.is_int()) return QString::number(value.as_int());
  if (value.is_double()) return number_text(value.as_double());
  if (value.is_bool()) return value.as_bool() ? QStringLiteral("true") : QStringLiteral("false");
  return QString();
}

// Swallows errors because the action it records has already happened and must not be reported as
// failed over its log entry. The entry is written before the upload, so the upload can include it;
// if writing throws, the upload is skipped.
void record_activity(const RequestContext& context, const std::optional<UserData>& user,
                     const QString& action, const QString& details) {
  try {
    log_activity(activity_user_name(user), action, QStringLiteral("نظام"), QStringLiteral("المحل"),
                 details);
    sync_activity_log(context);
  } catch (...) {
  }
}

}  // namespace

std::optional<bool> get_restricted_products_enabled(const RequestContext& context) {
  try {
    const std::optional<net::Response> answer = context.make_request(
        QStringLiteral("GET"), restricted_path(context), read_options(context));
    if (!answer || answer->status != 200) return std::nullopt;
    const std::optional<json::Value> body = json::parse(answer->text());
    if (!body || !body->is_object()) return std::nullopt;
    const json::Value* enabled = body->find(QStringLiteral("enabled"));
    // A missing "enabled", or one that is not a boolean, counts as off. None is kept for answers
    // that could not be read as an object, so the caller can tell "off" from "unknown".
    return enabled && enabled->is_bool() && enabled->as_bool();
  } catch (...) {
    return std::nullopt;
  }
}

bool set_restricted_products_enabled(const RequestContext& context, bool enabled) {
  // An empty optional never equals 200, so a missing answer gives false without a separate test.
  return post_setting(context, restricted_path(context),
                      json::Value::object({{"enabled", enabled}})) == 200;
}

std::vector<WhitelistEntry> get_whitelist_emails(const RequestContext& context) {
  std::vector<WhitelistEntry> entries;
  try {
    const std::optional<net::Response> answer =
        context.make_request(QStringLiteral("GET"), whitelist_path(context), read_options(context));
    if (!answer || answer->status != 200) return entries;
    const std::optional<json::Value> body = json::parse(answer->text());
    if (!body || !body->is_object()) return entries;
    const json::Value* emails = body->find(QStringLiteral("emails"));
    if (!emails || !emails->is_array()) return entries;
    // Entries that are not objects are skipped, but an object without an id or with an email that
    // is not text is kept, with that field empty.
    for (const json::Value& item : emails->as_array()) {
      if (!item.is_object()) continue;
      WhitelistEntry entry;
      if (const json::Value* id = item.find(QStringLiteral("id"))) entry.id = scalar_text(*id);
      if (const json::Value* email = item.find(QStringLiteral("email"));
          email && email->is_string())
        entry.email = email->as_string();
      entries.push_back(std::move(entry));
    }
  } catch (...) {
    // Drops what was gathered before the error, so the caller gets either the full reading or an
    // empty list, not a part of one.
    entries.clear();
  }
  return entries;
}

bool add_whitelist_email(const RequestContext& context, const QString& email) {
  const std::optional<int> status =
      post_setting(context, whitelist_path(context), json::Value::object({{"email", email}}));
  // Creating an entry may be answered with 201, unlike the switch, for which only 200 counts.
  return status == 200 || status == 201;
}

bool delete_whitelist_email(const RequestContext& context, const QString& entry_id) {
  try {
    // The id goes through path_segment because it is data: a "/" left in it would change which
    // path is addressed.
    const std::optional<net::Response> answer = context.make_request(
        QStringLiteral("DELETE"),
        whitelist_path(context) + QLatin1Char('/') + path_segment(entry_id), read_options(context));
    return answer && answer->status == 200;
  } catch (...) {
    return false;
  }
}

ResetOutcome reset_server_data(const RequestContext& context, const std::optional<UserData>& user) {
  // Has to come before the request: the id is part of the store's path, and the log sentence below
  // dereferences store_id without a check of its own.
  if (!context.has_store_id()) return {false, _("store_not_registered")};
  try {
    net::RequestOptions options;
    options.headers = {{"X-API-Key", context.api_key().value_or(QString())},
                       {"X-Store-ID", context.store_id.value_or(QString())}};
    options.timeout = kResetTimeout;
    const std::optional<net::Response> answer = context.make_request(
        QStringLiteral("POST"), context.store_path() + QStringLiteral("/reset-all-data"), options);
    // No answer gives a failure with an empty message, while another status passes on the answer's
    // whole body as the message.
    if (!answer) return {false, QString()};
    if (answer->status != 200) return {false, answer->text()};
    // Recorded only after a 200. Since record_activity lets no error out, a failed log or upload
    // still leaves the reset reported as done.
    record_activity(context, user, QStringLiteral("إعادة ضبط"),
                    QStringLiteral("تم مسح بيانات المحل من السيرفر (ID: ") + *context.store_id +
                        QLatin1Char(')'));
    return {true, _("data_cleared_success")};
  } catch (const std::exception& e) {
    return {false, QString::fromUtf8(e.what())};
  }
}

// Works on the address passed in and not on the context's stored one, so a server can be tried
// before its settings are saved. The context supplies the request function and the log.
HealthCheck check_server_health(const RequestContext& context, const QString& address) {
  context.add_log(log_text("log_testing_conn"));
  try {
    net::RequestOptions options;
    options.timeout = kHealthTimeout;
    const std::optional<net::Response> answer =
        context.make_request(QStringLiteral("GET"), address + QStringLiteral("/health"), options);
    if (!answer) return {HealthCheck::Kind::Failed, 0, QString()};
    // A server that answers with another status is reachable, so it is kept apart from Failed and
    // its code is handed back.
    if (answer->status != 200) return {HealthCheck::Kind::OtherStatus, answer->status, QString()};
    context.add_log(log_text("log_conn_success"));
    return {HealthCheck::Kind::Connected, 200, QString()};
  } catch (const std::exception& e) {
    return {HealthCheck::Kind::Failed, 0, QString::fromUtf8(e.what())};
  }
}

void log_and_sync(const RequestContext& context, const std::optional<UserData>& user) {
  // A store not registered yet has no id to name.
  const QString id = context.store_id.value_or(QString());
  QString sentence = QStringLiteral("تم تحديث إعدادات الاتصال بالسيرفر");
  // The id is added only if there is one, so the sentence does not end in an empty "(ID: )".
  if (!id.isEmpty()) sentence += QStringLiteral(" (ID: ") + id + QLatin1Char(')');
  record_activity(context, user, QStringLiteral("تحديث"), sentence);
}

}  // namespace pos::cloud
