#pragma once
// The cloud identity the manager and its threads read afresh at each use: the addresses, the
// store id and the API key. The key comes from the credential store once, off the
// user-interface thread; until that first answer, reading it waits (a bounded time).

#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace pos::cloud {

class Identity {
 public:
  QString server_url() const;
  void set_server_url(const QString& url);
  QString website_url() const;
  void set_website_url(const QString& url);
  // nullopt: no row; empty text: stored empty. Both mean "not set".
  std::optional<QString> store_id() const;
  void set_store_id(const std::optional<QString>& id);

  // The key once the credential store has answered (or given up); waits for that first answer.
  std::optional<QString> api_key() const;
  // Sets the key in memory only, and ends any wait for the store.
  void set_api_key(const std::optional<QString>& key);
  // The key is being read from the credential store: api_key() waits until set_api_key.
  void begin_key_read();
  bool key_read_begun() const;

  std::atomic<int> sync_interval{300};

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable key_settled_;
  QString server_url_;
  QString website_url_;
  std::optional<QString> store_id_;
  std::optional<QString> api_key_;
  bool key_pending_ = false;
  bool key_read_begun_ = false;
};

}  // namespace pos::cloud
