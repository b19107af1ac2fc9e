/*
 * Reports the store's open or closed state to the central service and to the shop's website, and
 * keeps the local record of it. update_central and report_closed_at_exit share post_status but
 * differ in what they do with failure: the first logs and returns a reason, the second only
 * returns false. The website notice is separate and reports its result in the log alone. Status
 * changes are written to the activity log in Arabic and uploaded straight away.
 */
#include "cloud/store_status.h"

#include <exception>

#include "cloud/activity_upload.h"
#include "core/activity_log.h"
#include "core/db.h"
#include "core/display_translation.h"
#include "core/json.h"
#include "core/translator.h"

namespace pos::cloud {

namespace {

constexpr int kBodyCut = 200;

// Catches nothing itself: each caller handles thrown errors in its own way. The timeout is a
// parameter because the report at exit waits less, 5 against 10.
std::optional<net::Response> post_status(const RequestContext& context, const QString& status,
                                         double timeout) {
  net::RequestOptions options;
  options.headers = context.store_json_headers();
  options.json = json::Value::object({{"status", status}});
  options.timeout = timeout;
  return context.make_request(QStringLiteral("POST"),
                              context.store_path() + QStringLiteral("/update_status"), options);
}

// The Arabic wording whatever the interface language.
QString arabic_text(const QString& key) {
  // A key without an Arabic text is returned as it stands, so the log sentence is not left without
  // an ending.
  return translator().text(QStringLiteral("ar"), key).value_or(key);
}

}  // namespace

// A missing setting and a failed read both count as "open". A stored value is returned unchanged,
// even an empty one.
QString get_store_status() {
  try {
    const std::optional<QVariant> stored = stored_setting(QStringLiteral("store_status"));
    if (stored) return stored->toString();
  } catch (...) {
  }
  return QStringLiteral("open");
}

// Full name first, then username. No user at all is logged as the system, while a user with
// neither name is logged as an employee.
QString activity_user_name(const std::optional<UserData>& user) {
  if (!user) return QStringLiteral("نظام");
  if (!user->full_name.isEmpty()) return user->full_name;
  if (!user->username.isEmpty()) return user->username;
  return QStringLiteral("موظف");
}

void log_status_change(const RequestContext& context, const std::optional<UserData>& user,
                       const QString& status) {
  // Any status other than "open" is worded as closed.
  const QString wording =
      arabic_text(status == QLatin1String("open") ? QStringLiteral("store_open")
                                                  : QStringLiteral("store_closed"));
  log_activity(activity_user_name(user), QStringLiteral("تحديث"), QStringLiteral("نظام"),
               QStringLiteral("المحل"), QStringLiteral("تم تغيير حالة المتجر إلى: ") + wording);
  sync_activity_log(context);
}

StatusOutcome update_central(const RequestContext& context, const QString& status) {
  try {
    const std::optional<net::Response> answer = post_status(context, status, 10);
    // Thrown so that a missing answer takes the same path as a connection error: one log line and
    // the reason returned.
    if (!answer) throw std::runtime_error("no answer");
    if (answer->status == 200) {
      context.add_log(log_text("log_status_confirmed"));
      return {true, std::nullopt};
    }
    // An error body can be a whole page, so only its first 200 characters reach the log and the
    // returned reason.
    const QString start = answer->text().left(kBodyCut);
    context.add_log(log_text("log_status_update_failed", {answer->status, start}));
    return {false, QStringLiteral("HTTP ") + QString::number(answer->status) +
                       QStringLiteral(": ") + start};
  } catch (const std::exception& e) {
    const QString reason = QString::fromUtf8(e.what());
    context.add_log(log_text("log_status_connection_error", {reason}));
    return {false, reason};
  }
}

void notify_wordpress(const RequestContext& context, const QString& status) {
  // The website is told directly only while the sync interval is 0 and an address is set;
  // otherwise nothing is sent or logged.
  if (context.sync_interval != 0 || context.website_url.isEmpty()) return;
  try {
    net::RequestOptions options;
    options.json = json::Value::object({{"store_id", context.store_id.value_or(QString())},
                                        {"api_key", context.api_key().value_or(QString())},
                                        {"status", status}});
    options.timeout = 10;
    const std::optional<net::Response> answer = context.make_request(
        QStringLiteral("POST"),
        context.website_url + QStringLiteral("/wp-json/dorvane-vbk/v1/update-status"), options);
    if (!answer) throw std::runtime_error("no answer");
    if (answer->status == 200) {
      context.add_log(log_text("log_website_updated").without_unsupported_emoji());
    } else {
      context.add_log(log_text("log_website_error", {answer->status}));
    }
  } catch (...) {
    context.add_log(log_text("log_website_unreachable").without_unsupported_emoji());
  }
}

bool report_closed_at_exit(const RequestContext& context) {
  try {
    // The local setting is written only after an answer has come, whatever its status. With no
    // answer or a thrown request, the stored value stays as it was.
    if (!post_status(context, QStringLiteral("closed"), 5)) return false;
    set_setting(QStringLiteral("store_status"), QStringLiteral("closed"));
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace pos::cloud
