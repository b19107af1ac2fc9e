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

#include "cloud/api_key_store.h"
#include "cloud/identity.h"
#include "cloud/request_context.h"
#include "cloud/store_settings.h"
#include "cloud/store_status.h"
#include "core/user.h"
#include "net/http_session.h"

namespace pos::cloud {

// Keys whose addresses carry the store's credentials and so must not be plain http to another
// computer.
bool is_credential_address_key(const QString& key);
// The translated reason to refuse saving this address, or nullopt when it may be saved.
std::optional<QString> address_refusal(const QString& url);

}  // namespace pos::cloud

namespace pos::cloud {
struct PushState;
}

namespace pos {

class CloudSyncManager : public QObject {
  Q_OBJECT

  // First: the public members below are views of it.
  std::shared_ptr<cloud::Background> background_;

 public:
  using LogCallback = std::function<void(const QString&)>;
  using LineCallback = std::function<void(const SyncLogLine&)>;
  using PauseFn = std::function<void(std::chrono::milliseconds)>;
  // (success, error text: none on success).
  using StatusCallback = std::function<void(bool, const std::optional<QString>&)>;
  enum class KeyRenewal { Saved, Refused, NotStored };

  // `app`: the owner window (main window or settings page); it also becomes the QObject parent.
  // Reads no setting, starts no thread and sends nothing.
  explicit CloudSyncManager(QObject* app = nullptr);
  ~CloudSyncManager() override;

  QObject* app() const { return app_; }
  QObject* root() const { return root_; }
  // The main window: the key re-entry dialog opens over it.
  void set_root(QObject* root);
  // The logged-in employee, named in the activity rows the manager writes (none: "نظام").
  void set_user(const std::optional<UserData>& user);
  const std::optional<UserData>& user() const { return user_; }

  // Identity and addresses; safe to read from any thread.
  QString server_url() const;
  void set_server_url(const QString& url);
  QString website_url() const;
  void set_website_url(const QString& url);
  // nullopt: no row; empty text: stored empty. Both mean "not set".
  std::optional<QString> store_id() const;
  void set_store_id(const std::optional<QString>& id);
  // The one accessor of the key. load_settings reads it from the credential store off this
  // thread; until that first answer (a few seconds at most) this waits for it, so the interface
  // never calls it: what needs the key reads it where it sends (RequestContext::api_key).
  std::optional<QString> api_key() const;
  // Without waiting: the key as known now, none while the first answer is awaited (`pending`).
  std::optional<QString> api_key_now(bool* pending) const;
  // In memory only (tests, a page that has just registered the store).
  void set_api_key(const std::optional<QString>& key);
  // Keeps a renewed key where keys are kept (credential store, else the settings row); false
  // when it could not be kept, and the key in use is then unchanged. Blocks: never on the
  // user-interface thread.
  bool save_api_key(const QString& key);
  // Test seam: where the key is kept instead of the system's credential store.
  void set_key_store(std::shared_ptr<cloud::ApiKeyStore> store);
  bool has_store_id() const;
  // Without waiting, for the interface: a key is set or still being read. Whether one is set
  // is known where a request is sent (RequestContext::has_api_key).
  bool may_have_api_key() const;
  // Whether the program's store is linked to the cloud service (a store id and an API key set
  // or still being read), as the main window's manager (the one given a root) knows it; false
  // while there is none. User-interface thread; never waits.
  static bool store_is_linked();

  std::atomic<int>& sync_interval;  // seconds; 0 is direct mode
  std::atomic<bool>& is_syncing;
  std::atomic<bool>& auto_sync_enabled;
  std::atomic<bool> auto_status_sync{false};
  QPointer<QObject> settings_tab;

  // Copies the stored settings into the members (defaults where a row is missing; the
  // addresses and store id as Identity::read_settings reads them, so one that cannot be read
  // stops the cycles). The first call also starts reading the key from the credential store; a
  // key found in the `api_key` row moves there.
  void load_settings();
  // The stored text of the key, also when empty (nullopt for a stored NULL); `def` when there
  // is no row or anything fails (cloud::read_cloud_setting tells a failed read apart). Never
  // throws.
  static std::optional<QString> get_cloud_setting(const QString& key,
                                                  const std::optional<QString>& def = QString(""));
  // Stores the value's text form; true when the row was written. Refuses (false) a plain-http
  // address to another computer for the address keys. Never throws.
  static bool save_cloud_setting(const QString& key, const QVariant& value);

  // Receivers of sync-log lines, one per owner (a second call replaces the first), called in
  // registration order on the log-writer thread with the typed line (rendered when shown).
  void set_log_callback(const void* owner, LineCallback callback);
  void remove_log_callback(const void* owner);
  void set_countdown_callback(LogCallback callback);
  // Queues one line and returns at once, from any thread and inside any open transaction: the
  // log writer prints "[HH:MM:SS] message", stores that line in `sync_log`, then passes the
  // line to every log callback (one that throws is skipped).
  void add_log(const LogText& line);
  // Waits until every line logged so far has been written and passed on; false after the
  // time-out. For tests and for a caller that must see its line stored.
  bool wait_for_log(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Test seam: how long the log writer waits for a locked database before dropping the row.
  void set_log_busy_wait(std::chrono::milliseconds wait);

  // With the status linked to the program and a store id, reports the store open; then, unless
  // cloud sync is switched off here, starts the sync loop (automatic sync on and a store id
  // set) and the key-check loop (a store id set). Each loop runs once per manager.
  void start_auto_sync_on_startup();
  // The auto-sync switch: stores the setting, starts the loop when turned on, and logs it.
  void toggle_auto_sync(bool on) { _toggle_auto_sync(on); }
  // The interval menu: the loop takes the new interval at its next count; stored and logged.
  void update_interval(int seconds) { _update_interval(seconds); }
  // One full synchronisation cycle on a background thread, then `complete_callback` on the
  // user-interface thread while the owner window lives; false when no cycle started (cloud
  // sync switched off, a cycle already running, the writers held by a restore), and the
  // callback is then never called.
  bool sync_products(std::function<void()> complete_callback = {});
  // In direct mode (automatic sync on, interval 0): a cycle, then the web site's sync ping.
  // Returns at once; does nothing in any other mode.
  void trigger_direct_sync();
  // Waits until no cycle runs; false after the time-out. For tests and the bench.
  bool wait_for_sync_idle(std::chrono::milliseconds timeout);
  // The running flags of the pushes, shared by the pages' launches and the cycle's.
  std::shared_ptr<cloud::PushState> push_state() const { return push_state_; }
  // How the cycle's edit relay reads the paid amount of a purchase note (the suppliers' reader).
  void set_paid_of_note(std::function<std::optional<double>(const QString&)> paid_of);
  // Test seam: no request of this manager waits longer than `seconds` (0: their own time-outs).
  void set_request_timeout_cap(double seconds);
  // The program is closing. With the status linked and a store id, reports the store closed
  // (the request and its waits take 8 s at most), then stops. Blocks its caller.
  void handle_app_closing();

  // The stored status, "open" when none is stored.
  QString get_store_status() const;
  // Stores the status, records it in the activity log and uploads the log, then (with a store
  // id) sends it to the cloud service and, in direct mode, to the web site. Returns at once;
  // `callback` runs on the user-interface thread while `receiver` (else the owner window)
  // lives, with the cloud service's outcome, or (true, none) without a store id.
  void set_store_status(const QString& status, StatusCallback callback = {},
                        QObject* receiver = nullptr);
  // The link switch: stores the setting, logs it, and reports the store open when turned on
  // with a store id.
  void toggle_auto_status_sync(bool on) { _toggle_auto_status_sync(on); }
  // Uploads the pending activity rows on the calling thread.
  void sync_activity_log();

  // Stores both addresses, trimmed (a trailing "/" kept, an empty one stored empty), then logs
  // the save and records it in the activity log on a background thread. Nothing is stored when
  // either address is refused; a failed write is reported. None when both rows were written,
  // else the translated reason.
  std::optional<QString> save_server_settings(const QString& server_text,
                                              const QString& website_text);
  // The store settings kept on the cloud service (see cloud/store_settings.h). Block: never on
  // the user-interface thread.
  std::optional<bool> get_restricted_products_enabled();
  bool set_restricted_products_enabled(bool enabled);
  std::vector<cloud::WhitelistEntry> get_whitelist_emails();
  bool add_whitelist_email(const QString& email);
  bool delete_whitelist_email(const QString& entry_id);
  // The caller has asked the user to confirm.
  cloud::ResetOutcome reset_server_data();

  // The key check: what shows the re-entry dialog on the user-interface thread (the dialog
  // must end with close_key_prompt).
  void set_key_prompt(std::function<void()> show);
  bool key_prompt_open() const;
  bool key_prompt_dismissed() const;
  // The dialog closed; dismissed: "Later" or the close box, no dialog again this run.
  void close_key_prompt(bool dismissed);
  // One pass of the key-check loop, on the calling thread: the plain status request, then the
  // saved key's probe; a 401 hands the dialog to the main window.
  void check_store_still_registered() { _check_store_still_registered(); }
  // The dialog's "Save key": probes the new key off this thread and, when the service accepts
  // it and `receiver` still lives, keeps it; `done` then runs on the user-interface thread.
  void renew_api_key(const QString& key, QObject* receiver, std::function<void(KeyRenewal)> done);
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
  std::optional<net::Response> make_request(const QString& method, const QString& url,
                                            const net::RequestOptions& options = {}) {
    return _make_request(method, url, options);
  }

  // Tells the pages that show the store's registration that it may have changed (a submission
  // of the store profile ended). User-interface thread.
  void notify_registration() { emit registration_changed(); }

 signals:
  void registration_changed();
  // A sync step changed what customers owe; on the user-interface thread.
  void debts_changed();

 private:
  void _toggle_auto_sync(bool on);
  void _update_interval(int seconds);
  void _toggle_auto_status_sync(bool on);
  // The status of an authenticated request made with `key`; none without a store id or key,
  // or when no answer came. Blocks.
  std::optional<int> _probe_api_key(const QString& key);
  void _check_store_still_registered();
  std::optional<net::Response> _make_request(const QString& method, const QString& url,
                                             const net::RequestOptions& options);
  void start_key_check_loop();
  void start_sync_loop();
  std::function<std::optional<double>(const QString&)> paid_of();

  QPointer<QObject> app_;
  QPointer<QObject> root_;
  std::optional<UserData> user_;

  std::shared_ptr<cloud::PushState> push_state_;
  std::mutex paid_of_mutex_;
  std::function<std::optional<double>(const QString&)> paid_of_;
  int writer_registration_ = 0;

  std::shared_ptr<net::HttpSession> session_;
  std::shared_ptr<net::HttpSession> picture_session_;
};

}  // namespace pos
