#pragma once
// The system's credential store through QtKeychain (the Secret Service on Linux). Every job runs
// on one thread of its own with its event loop, so no caller's thread needs one.

#include <QThread>
#include <memory>

#include "cloud/api_key_store.h"

namespace pos::cloud {

class KeychainStore : public ApiKeyStore {
 public:
  KeychainStore();
  ~KeychainStore() override;

  void read(const QString& name, std::function<void(Read)> done) override;
  void write(const QString& name, const QString& key, std::function<void(bool)> done) override;
  void remove(const QString& name, std::function<void(bool)> done) override;

 private:
  void post(std::function<void()> work);

  QThread thread_;
  std::unique_ptr<QObject> home_;  // lives on thread_; jobs are started from it
};

// The system's credential store: the process's one KeychainStore, made at its first use.
std::shared_ptr<ApiKeyStore> system_key_store();

}  // namespace pos::cloud
