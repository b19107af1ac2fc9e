#pragma once
// Where the store's API key is kept: the system's credential store (QtKeychain over the Secret
// Service) when one answers, else the `api_key` settings row. Each operation answers through its
// callback, on any thread, possibly never (a store that hangs): callers wait a bounded time.

#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace pos::cloud {

class ApiKeyStore {
 public:
  enum class Answer { Found, Missing, Failed };
  struct Read {
    Answer answer = Answer::Failed;
    QString key;
  };

  virtual ~ApiKeyStore() = default;
  virtual void read(const QString& name, std::function<void(Read)> done) = 0;
  virtual void write(const QString& name, const QString& key, std::function<void(bool)> done) = 0;
  virtual void remove(const QString& name, std::function<void(bool)> done) = 0;
};

// How long a credential store may take before the settings row serves instead.
inline constexpr std::chrono::milliseconds kKeyStoreWait{3000};

// The blocking forms: nullopt / false when the store failed or did not answer within `wait`.
std::optional<ApiKeyStore::Read> read_key(ApiKeyStore& store, const QString& name,
                                          std::chrono::milliseconds wait = kKeyStoreWait);
bool write_key(ApiKeyStore& store, const QString& name, const QString& key,
               std::chrono::milliseconds wait = kKeyStoreWait);
bool remove_key(ApiKeyStore& store, const QString& name,
                std::chrono::milliseconds wait = kKeyStoreWait);

// The name of this program folder's key in the credential store.
QString api_key_name();

}  // namespace pos::cloud
