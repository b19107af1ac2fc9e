/*
 * Holds the addresses, the store id and the API key behind one mutex and hands out copies.
 * begin_key_read marks the key as pending; settle_key_read or set_api_key then ends that state and
 * wakes the threads waiting in api_key. Settings whose read failed are listed in unread_ until a
 * later read or set clears them.
 */
#include "cloud/identity.h"

#include "cloud/api_key_store.h"
#include "core/db.h"

namespace pos::cloud {

namespace {

constexpr auto kServerUrl = "https://cloud.dorvane.com";
constexpr auto kWebsiteUrl = "https://dorvane.com";

std::mutex& builtin_mutex() {
  static std::mutex m;
  return m;
}
// Returns a reference to shared text, so builtin_mutex must be held for as long as it is used.
QString& test_server_url() {
  static QString url;
  return url;
}
QString& test_website_url() {
  static QString url;
  return url;
}

// These names serve both as the settings keys and as the entries of unread_.
const QString kServerKey = QStringLiteral("server_url");
const QString kWebsiteKey = QStringLiteral("website_url");
const QString kStoreIdKey = QStringLiteral("store_id");
const QString kApiKeyKey = QStringLiteral("api_key");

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

CloudSetting read_cloud_setting(const QString& key, const std::optional<QString>& def) {
  try {
    const std::optional<QVariant> stored = stored_setting(key);
    // No row and a stored NULL part here: for server_url the first gives the built-in address, the
    // second no value, which read_settings turns into an empty address.
    if (!stored) return {def};
    if (stored->isNull()) return {};
    return {stored->toString()};
  } catch (...) {
    return {std::nullopt, true};
  }
}

void Identity::read_settings() {
  const CloudSetting server = read_cloud_setting(kServerKey, builtin_server_url());
  const CloudSetting website = read_cloud_setting(kWebsiteKey, builtin_website_url());
  const CloudSetting id = read_cloud_setting(kStoreIdKey, std::nullopt);
  // Taken only after the three reads, so a slow settings file does not block the getters. The
  // api_key mark is left alone, as read_key_row keeps it.
  std::lock_guard guard(mutex_);
  for (const QString& key : {kServerKey, kWebsiteKey, kStoreIdKey}) unread_.removeAll(key);
  // The default of an address that cannot be read is no address the shop set.
  server_url_ = server.value.value_or(QString());
  website_url_ = website.value.value_or(QString());
  if (!id.unread) store_id_ = id.value;
  for (const auto& [key, read] :
       {std::pair{kServerKey, server}, std::pair{kWebsiteKey, website}, std::pair{kStoreIdKey, id}})
    if (read.unread) unread_ << key;
}

CloudSetting Identity::read_key_row() {
  const CloudSetting row = read_cloud_setting(kApiKeyKey, std::nullopt);
  std::lock_guard guard(mutex_);
  unread_.removeAll(kApiKeyKey);
  if (row.unread) unread_ << kApiKeyKey;
  return row;
}

QStringList Identity::unread_settings() const {
  std::lock_guard guard(mutex_);
  QStringList out;
  // Walks the fixed list because unread_ is in order of failure: api_key failing before server_url
  // is still reported after it.
  for (const QString& key : {kServerKey, kWebsiteKey, kStoreIdKey, kApiKeyKey})
    if (unread_.contains(key)) out << key;
  return out;
}

QString Identity::server_url() const {
  std::lock_guard guard(mutex_);
  return server_url_;
}

void Identity::set_server_url(const QString& url) {
  std::lock_guard guard(mutex_);
  server_url_ = url;
  unread_.removeAll(kServerKey);
}

QString Identity::website_url() const {
  std::lock_guard guard(mutex_);
  return website_url_;
}

void Identity::set_website_url(const QString& url) {
  std::lock_guard guard(mutex_);
  website_url_ = url;
  unread_.removeAll(kWebsiteKey);
}

std::optional<QString> Identity::store_id() const {
  std::lock_guard guard(mutex_);
  return store_id_;
}

void Identity::set_store_id(const std::optional<QString>& id) {
  std::lock_guard guard(mutex_);
  store_id_ = id;
  unread_.removeAll(kStoreIdKey);
}

std::optional<QString> Identity::api_key() const {
  std::unique_lock lock(mutex_);
  // Never longer than the store itself may take to answer.
  key_settled_.wait_for(lock, kKeyStoreWait + std::chrono::seconds(1),
                        [this] { return !key_pending_; });
  // Also reached when the wait runs out: api_key_ is returned as it stands and key_pending_ stays
  // true, so the next call waits again.
  return api_key_;
}

bool Identity::may_have_api_key() const {
  std::lock_guard guard(mutex_);
  // A key stored as empty text counts as none.
  return key_pending_ || (api_key_ && !api_key_->isEmpty());
}

std::optional<QString> Identity::api_key_now(bool* pending) const {
  std::lock_guard guard(mutex_);
  *pending = key_pending_;
  // begin_key_read leaves api_key_ untouched, so an earlier key may still be there; it is not
  // given out while an answer is awaited.
  if (key_pending_) return std::nullopt;
  return api_key_;
}

void Identity::set_api_key(const std::optional<QString>& key) {
  {
    std::lock_guard guard(mutex_);
    api_key_ = key;
    key_pending_ = false;
    unread_.removeAll(kApiKeyKey);
  }
  // Notified after the lock is released, so a woken thread does not at once block on the mutex
  // again.
  key_settled_.notify_all();
}

bool Identity::settle_key_read(const std::optional<QString>& key,
                               const std::function<void()>& before) {
  {
    std::lock_guard guard(mutex_);
    // If key B is set while the store is still reading A, pending is already false when A arrives:
    // A is dropped and before() does not run.
    if (!key_pending_) return false;
    // Runs with mutex_ held, which is not recursive: calling a method of this Identity that locks
    // it would deadlock. If it throws, the key stays pending.
    before();
    api_key_ = key;
    key_pending_ = false;
  }
  key_settled_.notify_all();
  return true;
}

void Identity::begin_key_read() {
  std::lock_guard guard(mutex_);
  key_pending_ = true;
  // Stays true once set, unlike key_pending_, which the answer clears.
  key_read_begun_ = true;
}

bool Identity::key_read_begun() const {
  std::lock_guard guard(mutex_);
  return key_read_begun_;
}

}  // namespace pos::cloud
