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

bool is_key_name(const QString& name) {
  return name.compare(QLatin1String("X-API-Key"), Qt::CaseInsensitive) == 0 ||
         name.compare(QLatin1String("api_key"), Qt::CaseInsensitive) == 0;
}

bool json_names_key(const json::Value& value) {
  if (value.is_array()) {
    for (const json::Value& item : value.as_array())
      if (json_names_key(item)) return true;
  } else if (value.is_object()) {
    for (const auto& [name, item] : value.as_object())
      if (is_key_name(name) || json_names_key(item)) return true;
  }
  return false;
}

// The key under its own name anywhere (header, query, JSON at any depth), or its text anywhere
// in the address, a header, a parameter or the body.
bool carries_api_key(const QString& url, const net::RequestOptions& options, const QString& key) {
  const auto holds = [&key](const QString& text) { return !key.isEmpty() && text.contains(key); };
  if (holds(url)) return true;
  for (const net::Pairs* pairs : {&options.headers, &options.params}) {
    for (const auto& [name, value] : *pairs)
      if (is_key_name(name) || holds(name) || holds(value)) return true;
  }
  if (options.json && (json_names_key(*options.json) || holds(json::dump(*options.json))))
    return true;
  return options.body && !key.isEmpty() && options.body->contains(key.toUtf8());
}

net::RetryPolicy request_policy(const std::shared_ptr<cloud::SyncLogReceivers>& log) {
  // One retry layer for every request: statuses as the standard policy, failed connections
  // three attempts in all, 2 s then 4 s apart, each retry told in the sync log.
  net::RetryPolicy policy = net::RetryPolicy::standard();
  policy.max_retries = kAttempts - 1;
  policy.first_retry_waits = true;
  policy.on_connection_retry = [log](int failed_attempt, int attempts) {
    log->send(_("log_conn_retry", {failed_attempt, attempts}));
  };
  return policy;
}

// How long the destructor waits for its threads once their transfers are cancelled.
constexpr auto kJoinWait = std::chrono::seconds(5);

bool not_set(const std::optional<QString>& text) { return !text || text->isEmpty(); }

}  // namespace

namespace cloud {

int SyncLogReceivers::add(Callback callback) {
  std::lock_guard guard(mutex_);
  const int id = next_id_++;
  callbacks_.emplace_back(id, std::move(callback));
  return id;
}

void SyncLogReceivers::remove(int id) {
  std::lock_guard guard(mutex_);
  std::erase_if(callbacks_, [id](const auto& entry) { return entry.first == id; });
}

void SyncLogReceivers::clear() {
  std::lock_guard guard(mutex_);
  callbacks_.clear();
}

void SyncLogReceivers::send(const QString& message) const {
  std::vector<std::pair<int, Callback>> callbacks;
  {
    std::lock_guard guard(mutex_);
    callbacks = callbacks_;
  }
  for (const auto& [id, callback] : callbacks) {
    try {
      if (callback) callback(message);
    } catch (...) {
      // One broken receiver must not silence the others or the caller.
    }
  }
}

net::Pairs RequestContext::store_headers() const {
  return {{"X-Store-ID", store_id.value_or(QString())}, {"X-API-Key", api_key.value_or(QString())}};
}

std::optional<net::Response> RequestContext::make_request(
    const QString& method, const QString& url, const net::RequestOptions& options) const {
  const QString m = method.toUpper();
  if (m != QLatin1String("GET") && m != QLatin1String("POST") && m != QLatin1String("PUT") &&
      m != QLatin1String("DELETE")) {
    return std::nullopt;
  }
  if (carries_api_key(url, options, api_key.value_or(QString())) &&
      !net::credentials_allowed(url)) {
    throw net::HttpError(
        net::ErrorKind::InvalidRequest,
        m + QStringLiteral(": the API key is sent only over https or to this computer"));
  }
  return session->request(m, url, options);
}

}  // namespace cloud

// Threads the manager started; shared with them so the last one out can still report.
struct CloudSyncManager::Background {
  std::mutex mutex;
  std::condition_variable finished;
  int running = 0;
  std::vector<std::pair<std::thread, std::shared_ptr<std::atomic<bool>>>> threads;
};

CloudSyncManager::CloudSyncManager(QObject* app)
    : QObject(app),
      app_(app),
      server_url_(cloud::builtin_server_url()),
      website_url_(cloud::builtin_website_url()),
      log_(std::make_shared<cloud::SyncLogReceivers>()),
      session_(std::make_shared<net::HttpSession>(request_policy(log_))),
      picture_session_(std::make_shared<net::HttpSession>(net::RetryPolicy::none())),
      background_(std::make_shared<Background>()) {}

CloudSyncManager::~CloudSyncManager() {
  // The receivers may point into windows that go with the manager.
  log_->clear();
  session_->cancel();
  picture_session_->cancel();
  std::unique_lock lock(background_->mutex);
  const bool all_done =
      background_->finished.wait_for(lock, kJoinWait, [this] { return background_->running == 0; });
  for (auto& [thread, done] : background_->threads) {
    if (all_done || done->load()) {
      thread.join();
    } else {
      // Still inside a step that cannot be cancelled: it holds only shared state.
      thread.detach();
    }
  }
}

cloud::RequestContext CloudSyncManager::request_context() const {
  cloud::RequestContext context;
  context.session = session_;
  context.picture_session = picture_session_;
  context.log = log_;
  context.server_url = server_url();
  while (context.server_url.endsWith(QLatin1Char('/'))) context.server_url.chop(1);
  context.store_id = store_id();
  context.api_key = api_key();
  return context;
}

void CloudSyncManager::run_in_background(std::function<void()> body) {
  std::lock_guard lock(background_->mutex);
  // Threads that have ended are joined here, so the list stays short.
  std::erase_if(background_->threads, [](auto& entry) {
    if (!entry.second->load()) return false;
    entry.first.join();
    return true;
  });
  auto done = std::make_shared<std::atomic<bool>>(false);
  ++background_->running;
  background_->threads.emplace_back(
      [background = background_, done, body = std::move(body)] {
        try {
          body();
        } catch (const std::exception& e) {
          std::fprintf(stderr, "[cloud] background request failed: %s\n", e.what());
        } catch (...) {
          std::fprintf(stderr, "[cloud] background request failed\n");
        }
        std::lock_guard guard(background->mutex);
        --background->running;
        done->store(true);
        background->finished.notify_all();
      },
      done);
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

int CloudSyncManager::set_log_callback(LogCallback callback) {
  return log_->add(std::move(callback));
}

void CloudSyncManager::remove_log_callback(int id) { log_->remove(id); }

void CloudSyncManager::set_countdown_callback(LogCallback callback) {
  std::lock_guard guard(callbacks_mutex_);
  countdown_callback_ = std::move(callback);
}

void CloudSyncManager::add_log(const QString& message) { log_->send(message); }

void CloudSyncManager::start_auto_sync_on_startup() {
  const QString message = QString::fromUtf8(
      "⚠️ المزامنة التلقائية غير متوفرة في هذه النسخة");
  // Kept in the sync log, so that the bar built after this call still shows it.
  try {
    auto conn = connect_db();
    conn.execute(
        "CREATE TABLE IF NOT EXISTS sync_log (id INTEGER PRIMARY KEY AUTOINCREMENT, message "
        "TEXT, created_at TIMESTAMP DEFAULT CURRENT_TIMESTAMP)");
    conn.execute("INSERT INTO sync_log (message) VALUES (?)",
                 {QLatin1Char('[') + QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) +
                  QStringLiteral("] ") + message});
    conn.commit();
  } catch (...) {
  }
  add_log(message);
}

bool CloudSyncManager::sync_products(std::function<void()>) { return false; }

void CloudSyncManager::handle_app_closing() { stop_sync = true; }

void CloudSyncManager::set_pause_function(PauseFn pause) {
  session_->set_sleep_function(std::move(pause));
}

std::optional<net::Response> CloudSyncManager::_make_request(const QString& method,
                                                             const QString& url,
                                                             const net::RequestOptions& options) {
  return request_context().make_request(method, url, options);
}

}  // namespace pos
