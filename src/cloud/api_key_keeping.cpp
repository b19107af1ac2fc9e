// Where the API key is kept, for the manager and its threads: the credential store when it
// answers, else the `api_key` settings row.
#include <exception>

#include "cloud/background.h"
#include "core/db.h"
#include "core/translator.h"

namespace pos::cloud {

namespace {

const QString kRow = QStringLiteral("api_key");

bool row_holds(const std::optional<QString>& key) { return key && !key->isEmpty(); }

// Removes the row once its key is in the store; a newer key written there meanwhile stays.
bool remove_row(const QString& key) {
  try {
    auto conn = connect_db();
    conn.execute(QStringLiteral("DELETE FROM settings WHERE key = ? AND value = ?"), {kRow, key});
    conn.commit();
    return true;
  } catch (...) {
    return false;
  }
}

bool write_row(const QString& key) {
  try {
    set_setting(kRow, key);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

void Background::set_key_store(std::shared_ptr<ApiKeyStore> store) {
  std::lock_guard guard(links_mutex_);
  key_store_ = std::move(store);
}

std::shared_ptr<ApiKeyStore> Background::key_store() const {
  std::lock_guard guard(links_mutex_);
  return key_store_;
}

void Background::note_key_in_database(const std::optional<QString>& key) {
  if (!row_holds(key)) return;
  {
    std::lock_guard guard(links_mutex_);
    if (key_in_database_noted_) return;
    key_in_database_noted_ = true;
  }
  add_log(log_text("log_api_key_in_database"));
}

void Background::resolve_api_key(const std::optional<QString>& row_key, bool first_read) {
  const std::shared_ptr<ApiKeyStore> store = key_store();
  const std::optional<ApiKeyStore::Read> read =
      store ? read_key(*store, api_key_name()) : std::nullopt;
  // On the first read, a key set while the store was being asked is newer than anything read
  // here; a later call moves a key the row has just been given, which is the newest.
  const auto settle = [this, first_read](const std::optional<QString>& key) {
    const auto keep_secret = [&] { set_secret(key.value_or(QString())); };
    if (first_read) return identity.settle_key_read(key, keep_secret);
    keep_secret();
    identity.set_api_key(key);
    return true;
  };
  if (!read) {
    if (settle(row_key)) note_key_in_database(row_key);
    return;
  }
  if (!row_holds(row_key)) {
    settle(read->answer == ApiKeyStore::Answer::Found ? std::optional(read->key) : row_key);
    return;
  }
  // A key in the row is the newest one written (the store registration writes the row): it
  // moves into the store.
  if (!settle(row_key)) return;
  if (!write_key(*store, api_key_name(), *row_key) || !remove_row(*row_key))
    note_key_in_database(row_key);
}

void Background::read_key_row_again() {
  const CloudSetting row = identity.read_key_row();
  if (!row.unread && row_holds(row.value)) resolve_api_key(row.value, false);
}

bool Background::save_api_key(const QString& key) {
  const std::shared_ptr<ApiKeyStore> store = key_store();
  if (store && write_key(*store, api_key_name(), key)) {
    // An older key left in the row would move back into the store at the next start.
    try {
      auto conn = connect_db();
      conn.execute(QStringLiteral("DELETE FROM settings WHERE key = ?"), {kRow});
      conn.commit();
    } catch (...) {
      if (!write_row(key)) return false;
    }
  } else if (write_row(key)) {
    note_key_in_database(key);
  } else {
    return false;
  }
  identity.set_api_key(key);
  set_secret(key);
  return true;
}

}  // namespace pos::cloud
