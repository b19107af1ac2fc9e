#include "cloud/cloud_sync_manager.h"

#include <QTime>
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

bool carries_api_key(const net::RequestOptions& options) {
  for (const auto& [name, value] : options.headers) {
    if (name.compare(QLatin1String("X-API-Key"), Qt::CaseInsensitive) == 0) return true;
  }
  return options.json && options.json->find("api_key") != nullptr;
}

bool not_set(const std::optional<QString>& text) { return !text || text->isEmpty(); }

}  // namespace

CloudSyncManager::CloudSyncManager(QObject* app)
    : QObject(app),
      app_(app),
      server_url_(cloud::builtin_server_url()),
      website_url_(cloud::builtin_website_url()),
      session_(net::RetryPolicy::standard()) {}

CloudSyncManager::~CloudSyncManager() = default;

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
    auto conn = connect_db();
    const auto row = conn.fetch_one("SELECT value FROM settings WHERE key = ?", {key});
    if (!row) return def;
    if (row->is_null(0)) return std::nullopt;
    return (*row)[0].toString();
  } catch (...) {
    return def;
  }
}

bool CloudSyncManager::save_cloud_setting(const QString& key, const QVariant& value) {
  try {
    if (cloud::is_credential_address_key(key) && cloud::address_refusal(value.toString())) {
      return false;
    }
    auto conn = connect_db();
    conn.execute("INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)",
                 {key, value.isNull() ? QVariant() : QVariant(value_text(value))});
    conn.commit();
    return true;
  } catch (...) {
    return false;
  }
}

int CloudSyncManager::set_log_callback(LogCallback callback) {
  std::lock_guard guard(callbacks_mutex_);
  const int id = next_callback_id_++;
  log_callbacks_.emplace_back(id, std::move(callback));
  return id;
}

void CloudSyncManager::remove_log_callback(int id) {
  std::lock_guard guard(callbacks_mutex_);
  std::erase_if(log_callbacks_, [id](const auto& entry) { return entry.first == id; });
}

void CloudSyncManager::set_countdown_callback(LogCallback callback) {
  std::lock_guard guard(callbacks_mutex_);
  countdown_callback_ = std::move(callback);
}

void CloudSyncManager::add_log(const QString& message) {
  std::vector<std::pair<int, LogCallback>> callbacks;
  {
    std::lock_guard guard(callbacks_mutex_);
    callbacks = log_callbacks_;
  }
  for (const auto& [id, callback] : callbacks) {
    try {
      if (callback) callback(message);
    } catch (...) {
      // One broken receiver must not silence the others or the caller.
    }
  }
}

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
  std::lock_guard guard(pause_mutex_);
  pause_ = std::move(pause);
}

void CloudSyncManager::pause(std::chrono::milliseconds ms) {
  PauseFn fn;
  {
    std::lock_guard guard(pause_mutex_);
    fn = pause_;
  }
  if (fn) {
    fn(ms);
  } else {
    std::this_thread::sleep_for(ms);
  }
}

std::optional<net::Response> CloudSyncManager::_make_request(const QString& method,
                                                             const QString& url,
                                                             const net::RequestOptions& options) {
  const QString m = method.toUpper();
  if (m != QLatin1String("GET") && m != QLatin1String("POST") && m != QLatin1String("PUT") &&
      m != QLatin1String("DELETE")) {
    return std::nullopt;
  }
  if (carries_api_key(options) && !net::credentials_allowed(url)) {
    throw net::HttpError(
        net::ErrorKind::InvalidRequest,
        m + ' ' + url + ": the API key is sent only over https or to this computer");
  }
  for (int attempt = 0;; ++attempt) {
    try {
      return session_.request(m, url, options);
    } catch (const net::HttpError& e) {
      // A POST whose exchange broke may have been applied already: never sent twice.
      const bool retry = e.kind() == net::ErrorKind::Tls ||
                         e.kind() == net::ErrorKind::ConnectionRefused ||
                         (e.kind() == net::ErrorKind::ConnectionLost && m != QLatin1String("POST"));
      if (!retry || attempt + 1 >= kAttempts) throw;
      pause(std::chrono::seconds(2 * (attempt + 1)));
      add_log(_("log_conn_retry", {attempt + 1, kAttempts}));
    }
  }
}

}  // namespace pos
