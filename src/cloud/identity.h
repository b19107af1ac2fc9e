#pragma once
// The cloud identity the manager and its threads read afresh at each use: the addresses, the
// store id and the API key. The key comes from the credential store once, off the
// user-interface thread; until that first answer, reading it waits (a bounded time), so only
// the threads that send read it. The interface asks may_have_api_key, which never waits. Its
// settings row, read with the other settings, is read again after a read that failed.

#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

namespace pos::cloud {

// Base addresses used when the settings table holds no row for `server_url` / `website_url`.
QString builtin_server_url();
QString builtin_website_url();
// Test seam: replaces both built-in addresses (empty texts: back to the real ones).
void set_builtin_addresses_for_tests(const QString& server_url, const QString& website_url);

// A cloud setting as read: its stored text (none for a stored NULL), `def` when no row holds
// it. A read that fails (a locked file, no memory) says nothing of the setting: `unread`.
struct CloudSetting {
  std::optional<QString> value;
  bool unread = false;
};
CloudSetting read_cloud_setting(const QString& key, const std::optional<QString>& def);

class Identity {
 public:
  // Reads the addresses and the store id from the settings, an address the built-in one where
  // no row holds it. A setting that cannot be read is unread until a read or a set of it
  // succeeds: an address is then empty, so that the key goes to no address the shop did not
  // set, and the store id stays as it was. Blocks on a locked file, as any settings read does.
  void read_settings();
  // Reads the key's settings row (the key where no credential store holds it): its text, none
  // for no row or a stored NULL. A read that fails is no missing row: the key is unread until a
  // read of the row or a set of the key succeeds.
  CloudSetting read_key_row();
  // The settings that could not be read ("server_url", "website_url", "store_id", "api_key"),
  // in that order; empty when every one was read.
  QStringList unread_settings() const;

  QString server_url() const;
  void set_server_url(const QString& url);
  QString website_url() const;
  void set_website_url(const QString& url);
  // nullopt: no row; empty text: stored empty. Both mean "not set".
  std::optional<QString> store_id() const;
  void set_store_id(const std::optional<QString>& id);

  // The key once the credential store has answered (or given up); waits for that first answer.
  // Never on the user-interface thread.
  std::optional<QString> api_key() const;
  // Without waiting: a key is set, or the credential store has not answered yet (what then
  // sends reads the key, off the interface thread, and goes without it).
  bool may_have_api_key() const;
  // Without waiting: the key as known now; none while the first answer is still awaited.
  std::optional<QString> api_key_now(bool* pending) const;
  // Sets the key in memory only, and ends any wait for the store; the key is read then.
  void set_api_key(const std::optional<QString>& key);
  // The key is being read from the credential store: api_key() waits until set_api_key.
  void begin_key_read();
  // The store's first answer: taken only while still awaited, so a key set meanwhile (typed by
  // the user, say) is never put back by the older one read late. `before` runs first, under
  // the same lock, only when the answer is taken.
  bool settle_key_read(const std::optional<QString>& key, const std::function<void()>& before);
  bool key_read_begun() const;

  std::atomic<int> sync_interval{300};

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable key_settled_;
  QString server_url_;
  QString website_url_;
  std::optional<QString> store_id_;
  QStringList unread_;
  std::optional<QString> api_key_;
  bool key_pending_ = false;
  bool key_read_begun_ = false;
};

}  // namespace pos::cloud
