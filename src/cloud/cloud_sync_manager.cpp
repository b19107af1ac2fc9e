#include "cloud/cloud_sync_manager.h"

#include <QTime>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <limits>
#include <thread>

#include "core/db.h"
#include "core/text.h"
#include "core/translator.h"

namespace pos::cloud {

namespace {

constexpr auto kServerUrl = "https://cloud.dorvane.com";
constexpr auto kWebsiteUrl = "https://dorvane.com";

std::mutex& builtin_mutex() {
  static std::mutex m;
  return m;
}
QString& test_server_url() {
  static QString url;
  return url;
}
QString& test_website_url() {
  static QString url;
  return url;
}

}  // namespace

QString builtin_server_url() {
  std::lock_guard guard(builtin_mutex());
  return test_server_url().isEmpty() ? QString(kServerUrl) : test_server_url();
}

QString builtin_website_url() {
  std::lock_guard guard(builtin_mutex());
  return test_website_url().isEmpty() ? QString(kWebsiteUrl) : test_website_url();
}

void set_builtin_addresses_for_tests(const QString& server_url, const QString& website_url) {
  std::lock_guard guard(builtin_mutex());
  test_server_url() = server_url;
  test_website_url() = website_url;
}

bool is_credential_address_key(const QString& key) {
  return key == QLatin1String("server_url") || key == QLatin1String("website_url");
}

std::optional<QString> address_refusal(const QString& url) {
  if (!net::is_plain_http_to_remote_host(url)) return std::nullopt;
  return _("msg_plain_http_address_refused");
}

}  // namespace pos::cloud

namespace pos {

namespace {

constexpr int kAttempts = 3;

net::RetryPolicy request_policy(const std::weak_ptr<cloud::Background>& shared) {
  // One retry layer for every request: statuses as the standard policy, failed connections
  // three attempts in all, 2 s then 4 s apart, each retry told in the sync log.
  net::RetryPolicy policy = net::RetryPolicy::standard();
  policy.max_retries = kAttempts - 1;
  policy.first_retry_waits = true;
  policy.on_connection_retry = [shared](int failed_attempt, int attempts) {
    if (const auto background = shared.lock())
      background->add_log(_("log_conn_retry", {failed_attempt, attempts}));
  };
  return policy;
}

// How long the destructor waits for its threads once their transfers are cancelled.
constexpr auto kJoinWait = std::chrono::seconds(5);

bool not_set(const std::optional<QString>& text) { return !text || text->isEmpty(); }

QString without_trailing_slashes(QString url) {
  while (url.endsWith(QLatin1Char('/'))) url.chop(1);
  return url;
}

}  // namespace

CloudSyncManager::CloudSyncManager(QObject* app)
    : QObject(app),
      app_(app),
      server_url_(cloud::builtin_server_url()),
      website_url_(cloud::builtin_website_url()),
      background_(std::make_shared<cloud::Background>()),
      session_(std::make_shared<net::HttpSession>(request_policy(background_))),
      picture_session_(std::make_shared<net::HttpSession>(net::RetryPolicy::none())) {}

CloudSyncManager::~CloudSyncManager() {
  // The receivers may point into windows that go with the manager.
  background_->receivers.clear();
  stop();
  background_->finish(kJoinWait);
}

void CloudSyncManager::stop() {
  background_->stop.stop();
  session_->cancel();
  picture_session_->cancel();
}

bool CloudSyncManager::stopped() const { return background_->stop.stopped(); }

void CloudSyncManager::set_loop_pause_function(cloud::StopSignal::PauseFn pause) {
  background_->stop.set_pause_function(std::move(pause));
}

cloud::RequestContext CloudSyncManager::request_context() const {
  cloud::RequestContext context;
  context.session = session_;
  context.picture_session = picture_session_;
  context.shared = background_;
  context.server_url = without_trailing_slashes(server_url());
  context.website_url = without_trailing_slashes(website_url());
  context.store_id = store_id();
  context.api_key = api_key();
  context.sync_interval = sync_interval;
  return context;
}

void CloudSyncManager::run_in_background(std::function<void()> body) {
  background_->launch(std::move(body));
}

QString CloudSyncManager::server_url() const {
  std::lock_guard guard(settings_mutex_);
  return server_url_;
}

void CloudSyncManager::set_server_url(const QString& url) {
  std::lock_guard guard(settings_mutex_);
  server_url_ = url;
}

QString CloudSyncManager::website_url() const {
  std::lock_guard guard(settings_mutex_);
  return website_url_;
}

void CloudSyncManager::set_website_url(const QString& url) {
  std::lock_guard guard(settings_mutex_);
  website_url_ = url;
}

std::optional<QString> CloudSyncManager::store_id() const {
  std::lock_guard guard(settings_mutex_);
  return store_id_;
}

void CloudSyncManager::set_store_id(const std::optional<QString>& id) {
  std::lock_guard guard(settings_mutex_);
  store_id_ = id;
}

std::optional<QString> CloudSyncManager::api_key() const {
  std::lock_guard guard(settings_mutex_);
  return api_key_;
}

void CloudSyncManager::set_api_key(const std::optional<QString>& key) {
  std::lock_guard guard(settings_mutex_);
  api_key_ = key;
}

bool CloudSyncManager::has_store_id() const { return !not_set(store_id()); }

bool CloudSyncManager::has_api_key() const { return !not_set(api_key()); }

void CloudSyncManager::load_settings() {
  const QString server = get_cloud_setting("server_url", cloud::builtin_server_url()).value_or("");
  const QString website =
      get_cloud_setting("website_url", cloud::builtin_website_url()).value_or("");
  const std::optional<QString> id = get_cloud_setting("store_id", std::nullopt);
  const std::optional<QString> key = get_cloud_setting("api_key", std::nullopt);
  {
    std::lock_guard guard(settings_mutex_);
    server_url_ = server;
    website_url_ = website;
    store_id_ = id;
    api_key_ = key;
  }
  auto_sync_enabled = get_cloud_setting("auto_sync_enabled", QString("1")) == QString("1");
  auto_status_sync = get_cloud_setting("auto_status_sync", QString("0")) == QString("1");
  // Only whole seconds are ever stored; anything else falls back to the default.
  const auto seconds = parse_int(get_cloud_setting("sync_interval", QString("300")).value_or(""));
  sync_interval = seconds && *seconds >= 0 && *seconds <= std::numeric_limits<int>::max()
                      ? static_cast<int>(*seconds)
                      : 300;
}

std::optional<QString> CloudSyncManager::get_cloud_setting(const QString& key,
                                                           const std::optional<QString>& def) {
  try {
    const std::optional<QVariant> stored = stored_setting(key);
    if (!stored) return def;
    if (stored->isNull()) return std::nullopt;
    return stored->toString();
  } catch (...) {
    return def;
  }
}

bool CloudSyncManager::save_cloud_setting(const QString& key, const QVariant& value) {
  try {
    if (cloud::is_credential_address_key(key) && cloud::address_refusal(value.toString())) {
      return false;
    }
    // A null value is kept as the empty text.
    set_setting(key, value.isNull() ? QString() : value_text(value));
    return true;
  } catch (...) {
    return false;
  }
}

void CloudSyncManager::set_log_callback(const void* owner, LogCallback callback) {
  background_->receivers.set(owner, std::move(callback));
}

void CloudSyncManager::remove_log_callback(const void* owner) {
  background_->receivers.remove(owner);
}

void CloudSyncManager::set_countdown_callback(LogCallback callback) {
  std::lock_guard guard(callbacks_mutex_);
  countdown_callback_ = std::move(callback);
}

void CloudSyncManager::add_log(const QString& message) { background_->add_log(message); }

bool CloudSyncManager::wait_for_log(std::chrono::milliseconds timeout) {
  return background_->wait_log_idle(timeout);
}

void CloudSyncManager::set_log_busy_wait(std::chrono::milliseconds wait) {
  background_->set_log_busy_wait(wait);
}

void CloudSyncManager::start_auto_sync_on_startup() {
  add_log(QString::fromUtf8(
      "⚠️ المزامنة التلقائية غير متوفرة في هذه النسخة"));
}

bool CloudSyncManager::sync_products(std::function<void()>) { return false; }

void CloudSyncManager::handle_app_closing() { stop(); }

void CloudSyncManager::set_pause_function(PauseFn pause) {
  session_->set_sleep_function(std::move(pause));
}

std::optional<net::Response> CloudSyncManager::_make_request(const QString& method,
                                                             const QString& url,
                                                             const net::RequestOptions& options) {
  return request_context().make_request(method, url, options);
}

}  // namespace pos
