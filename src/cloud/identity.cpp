#include "cloud/identity.h"

#include "cloud/api_key_store.h"

namespace pos::cloud {

QString Identity::server_url() const {
  std::lock_guard guard(mutex_);
  return server_url_;
}

void Identity::set_server_url(const QString& url) {
  std::lock_guard guard(mutex_);
  server_url_ = url;
}

QString Identity::website_url() const {
  std::lock_guard guard(mutex_);
  return website_url_;
}

void Identity::set_website_url(const QString& url) {
  std::lock_guard guard(mutex_);
  website_url_ = url;
}

std::optional<QString> Identity::store_id() const {
  std::lock_guard guard(mutex_);
  return store_id_;
}

void Identity::set_store_id(const std::optional<QString>& id) {
  std::lock_guard guard(mutex_);
  store_id_ = id;
}

std::optional<QString> Identity::api_key() const {
  std::unique_lock lock(mutex_);
  // Never longer than the store itself may take to answer.
  key_settled_.wait_for(lock, kKeyStoreWait + std::chrono::seconds(1),
                        [this] { return !key_pending_; });
  return api_key_;
}

bool Identity::may_have_api_key() const {
  std::lock_guard guard(mutex_);
  return key_pending_ || (api_key_ && !api_key_->isEmpty());
}

std::optional<QString> Identity::api_key_now(bool* pending) const {
  std::lock_guard guard(mutex_);
  *pending = key_pending_;
  if (key_pending_) return std::nullopt;
  return api_key_;
}

void Identity::set_api_key(const std::optional<QString>& key) {
  {
    std::lock_guard guard(mutex_);
    api_key_ = key;
    key_pending_ = false;
  }
  key_settled_.notify_all();
}

bool Identity::settle_key_read(const std::optional<QString>& key,
                               const std::function<void()>& before) {
  {
    std::lock_guard guard(mutex_);
    if (!key_pending_) return false;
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
  key_read_begun_ = true;
}

bool Identity::key_read_begun() const {
  std::lock_guard guard(mutex_);
  return key_read_begun_;
}

}  // namespace pos::cloud
