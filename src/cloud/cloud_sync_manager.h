#pragma once
// The one long-lived object through which the shop talks to the cloud service: its identity and
// sync switches (copied from the settings table), one shared HTTP session, the log callbacks and
// the run-time flags of the background loops, and the request function every call goes through.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "cloud/request_context.h"
#include "net/http_session.h"

namespace pos::cloud {

// Base addresses used when the settings table holds no row for `server_url` / `website_url`.
QString builtin_server_url();
QString builtin_website_url();
// Test seam: replaces both built-in addresses (empty texts: back to the real ones).
void set_builtin_addresses_for_tests(const QString& server_url, const QString& website_url);

// Keys whose addresses carry the store's credentials and so must not be plain http to another
// computer.
bool is_credential_address_key(const QString& key);
// The translated reason to refuse saving this address, or nullopt when it may be saved.
std::optional<QString> address_refusal(const QString& url);

}  // namespace pos::cloud

namespace pos {

class CloudSyncManager : public QObject {
  Q_OBJECT

 public:
  using LogCallback = std::function<void(const QString&)>;
  using PauseFn = std::function<void(std::chrono::milliseconds)>;

  // `app`: the owner window (main window or settings page); it also becomes the QObject parent.
  // Reads no setting, starts no thread and sends nothing.
  explicit CloudSyncManager(QObject* app = nullptr);
  ~CloudSyncManager() override;

  QObject* app() const { return app_; }
  QObject* root() const { return root_; }
  void set_root(QObject* root) { root_ = root; }

  // Identity and addresses; safe to read from any thread.
  QString server_url() const;
  void set_server_url(const QString& url);
  QString website_url() const;
  void set_website_url(const QString& url);
  // nullopt: no row; empty text: stored empty. Both mean "not set".
  std::optional<QString> store_id() const;
  void set_store_id(const std::optional<QString>& id);
  std::optional<QString> api_key() const;
  void set_api_key(const std::optional<QString>& key);
  bool has_store_id() const;
  bool has_api_key() const;

  std::atomic<int> sync_interval{300};  // seconds; 0 is direct mode
  std::atomic<bool> is_syncing{false};
  std::atomic<bool> auto_sync_enabled{false};
  std::atomic<bool> auto_status_sync{false};
  QPointer<QObject> settings_tab;

  // Copies the stored settings into the members (defaults where a row is missing).
  void load_settings();
  // The stored text of the key, also when empty (nullopt for a stored NULL); `def` when there
  // is no row or anything fails. Never throws.
  static std::optional<QString> get_cloud_setting(const QString& key,
                                                  const std::optional<QString>& def = QString(""));
  // Stores the value's text form; true when the row was written. Refuses (false) a plain-http
  // address to another computer for the address keys. Never throws.
  static bool save_cloud_setting(const QString& key, const QVariant& value);

  // Receivers of sync-log lines, one per owner (a second call replaces the first), called in
  // registration order on the log-writer thread with the bare message.
  void set_log_callback(const void* owner, LogCallback callback);
  void remove_log_callback(const void* owner);
  void set_countdown_callback(LogCallback callback);
  // Queues one line and returns at once, from any thread and inside any open transaction: the
  // log writer prints "[HH:MM:SS] message", stores that line in `sync_log`, then passes the
  // message to every log callback (one that throws is skipped).
  void add_log(const QString& message);
  // Waits until every line logged so far has been written and passed on; false after the
  // time-out. For tests and for a caller that must see its line stored.
  bool wait_for_log(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Test seam: how long the log writer waits for a locked database before dropping the row.
  void set_log_busy_wait(std::chrono::milliseconds wait);

  // Starts the background loops; the main window calls it once. No sync loop exists in this
  // build yet, so it only writes to the sync log that automatic sync is not running.
  void start_auto_sync_on_startup();
  // One full synchronisation cycle on a background thread, then `complete_callback` on the
  // user-interface thread; false when no cycle started (cloud sync switched off, a cycle already
  // running), and the callback is then never called. This build has no full cycle yet, so none
  // starts.
  bool sync_products(std::function<void()> complete_callback = {});
  // The program is closing: tells the loops to stop. Synchronous.
  void handle_app_closing();
  // Ends every loop's pause and every transfer in flight at once; later requests fail. Set once.
  void stop();
  bool stopped() const;

  net::HttpSession& session() { return *session_; }
  // Test seam for the pauses between attempts (the session's back-off).
  void set_pause_function(PauseFn pause);

  // A copy of what a request needs, for a thread that must not hold the manager.
  cloud::RequestContext request_context() const;
  // Runs `body` on a thread the manager owns; `body` holds a RequestContext, never the
  // manager. The manager's destructor stops, cancels every transfer in flight and waits a few
  // seconds for these threads; one still running after that keeps only what it shares.
  void run_in_background(std::function<void()> body);
  // Test seam: what every loop calls instead of waiting (the stop still ends it).
  void set_loop_pause_function(cloud::StopSignal::PauseFn pause);

  // Sends "GET", "POST", "PUT" or "DELETE" (any case) on the shared session and returns the
  // answer whatever its status; nullopt (nothing sent) for another method. The session is the
  // only retry layer: a failed connection is tried again after 2 s and then 4 s, with a sync-log
  // line each time; the third failure, and any other error (TLS and certificate failures at
  // once), is thrown as net::HttpError. A request that carries the API key anywhere is refused
  // over plain http to another computer.
  std::optional<net::Response> _make_request(const QString& method, const QString& url,
                                             const net::RequestOptions& options = {});

 private:
  QPointer<QObject> app_;
  QPointer<QObject> root_;

  mutable std::mutex settings_mutex_;
  QString server_url_;
  QString website_url_;
  std::optional<QString> store_id_;
  std::optional<QString> api_key_;

  std::mutex callbacks_mutex_;
  LogCallback countdown_callback_;

  std::shared_ptr<cloud::Background> background_;
  std::shared_ptr<net::HttpSession> session_;
  std::shared_ptr<net::HttpSession> picture_session_;
};

}  // namespace pos
