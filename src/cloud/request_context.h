#pragma once
// What a request needs of the cloud manager, copied when it starts. A background thread holds
// this, never the manager: its sessions, sync log and stop signal stay alive as long as the
// thread needs them. Copying it never waits: the API key is read from the manager's identity
// when a request first needs it, on the thread that sends.

#include <QString>
#include <chrono>
#include <memory>
#include <optional>

#include "cloud/background.h"
#include "net/http_session.h"

namespace pos::cloud {

// An id (a store id, a remote id, a number from a response) as one percent-encoded path
// segment: "/", "?", "#", "%", every non-ASCII byte, and the dots of "." or "..", encoded.
QString path_segment(const QString& id);

struct RequestContext {
  std::shared_ptr<net::HttpSession> session;          // the manager's, with its retry policy
  std::shared_ptr<net::HttpSession> picture_session;  // no retries, for downloads
  std::shared_ptr<Background> shared;                 // sync log, stop signal, threads
  QString server_url;                                 // without a trailing "/"
  QString website_url;                                // without a trailing "/"
  std::optional<QString> store_id;
  // A key given by hand (the top-up requests' poll, tests); none: the manager's.
  std::optional<QString> given_key;
  int sync_interval = 300;  // seconds; 0 is direct mode

  bool has_store_id() const { return store_id && !store_id->isEmpty(); }
  // The key; waits for the credential store's first answer, so never on the interface thread.
  std::optional<QString> api_key() const;
  bool has_api_key() const;
  // Without waiting, for the interface: a key is set or still being read.
  bool may_have_api_key() const;
  // `server_url` + "/stores/" + the store id as one segment.
  QString store_path() const;
  // X-Store-ID and X-API-Key of the store.
  net::Pairs store_headers() const;
  // The store headers and "Content-Type: application/json".
  net::Pairs store_json_headers() const;
  // The rules of CloudSyncManager::make_request.
  std::optional<net::Response> make_request(const QString& method, const QString& url,
                                            const net::RequestOptions& options = {}) const;
  // One sync-log line (queued; never writes the database on this thread).
  void add_log(const LogText& line) const;
  // The same, `with` written in the transaction that stores the line (Background::add_log).
  void add_log(const LogText& line, std::function<void(db::Connection&)> with) const;
  // Tells the window that customers' debts changed here (Background::debts_changed).
  void debts_changed() const;
  // Waits, or returns false at once when the manager stops.
  bool pause(std::chrono::milliseconds duration) const;
  bool stopped() const;
  // The time-out a request of this manager waits: `seconds`, or less under a test's cap.
  double timeout(double seconds) const;
};

}  // namespace pos::cloud
