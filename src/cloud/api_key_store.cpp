#include "cloud/api_key_store.h"

#include <QDir>
#include <condition_variable>
#include <mutex>

#include "core/db.h"

namespace pos::cloud {

namespace {

// One answer, which may come after the waiter has given up.
template <class T>
struct Pending {
  std::mutex mutex;
  std::condition_variable came;
  std::optional<T> value;

  void give(T v) {
    {
      std::lock_guard guard(mutex);
      value = std::move(v);
    }
    came.notify_all();
  }
  std::optional<T> wait(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex);
    came.wait_for(lock, wait, [this] { return value.has_value(); });
    return value;
  }
};

}  // namespace

std::optional<ApiKeyStore::Read> read_key(ApiKeyStore& store, const QString& name,
                                          std::chrono::milliseconds wait) {
  auto pending = std::make_shared<Pending<ApiKeyStore::Read>>();
  try {
    store.read(name, [pending](ApiKeyStore::Read read) { pending->give(std::move(read)); });
  } catch (...) {
    return std::nullopt;
  }
  const auto read = pending->wait(wait);
  if (!read || read->answer == ApiKeyStore::Answer::Failed) return std::nullopt;
  return read;
}

namespace {

bool wait_done(const std::function<void(std::function<void(bool)>)>& start,
               std::chrono::milliseconds wait) {
  auto pending = std::make_shared<Pending<bool>>();
  try {
    start([pending](bool ok) { pending->give(ok); });
  } catch (...) {
    return false;
  }
  return pending->wait(wait).value_or(false);
}

}  // namespace

bool write_key(ApiKeyStore& store, const QString& name, const QString& key,
               std::chrono::milliseconds wait) {
  return wait_done([&](std::function<void(bool)> done) { store.write(name, key, std::move(done)); },
                   wait);
}

bool remove_key(ApiKeyStore& store, const QString& name, std::chrono::milliseconds wait) {
  return wait_done([&](std::function<void(bool)> done) { store.remove(name, std::move(done)); },
                   wait);
}

QString api_key_name() {
  return QStringLiteral("api_key ") + QDir::cleanPath(QDir(get_app_base_dir()).absolutePath());
}

}  // namespace pos::cloud
