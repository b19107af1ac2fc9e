/*
 * Gives the user interface one object for the cloud features: settings, key, store status, sync
 * cycles and the sync log. The state that threads need lives in a shared Background; work launched
 * here captures that or a RequestContext, never the manager, and results return through
 * _safe_after to a target that may have gone meanwhile. load_settings has to run before
 * start_auto_sync_on_startup, which acts on the switches it reads. At the end, stop() wakes the
 * pauses and cancels transfers, and the destructor then waits a limited time for the threads.
 */
#include "cloud/cloud_sync_manager.h"

#include <QTime>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <limits>
#include <thread>

#include "cloud/activity_upload.h"
#include "cloud/api_key_check.h"
#include "cloud/catalog_pulls.h"
#include "cloud/keychain_store.h"
#include "cloud/pushes.h"
#include "cloud/sync_loop.h"
#include "core/background_writers.h"
#include "core/db.h"
#include "core/plugins.h"
#include "core/safe_after.h"
#include "core/text.h"
#include "core/translator.h"

namespace pos::cloud {

// The settings that save_cloud_setting puts through address_refusal before it stores them.
bool is_credential_address_key(const QString& key) {
  return key == QLatin1String("server_url") || key == QLatin1String("website_url");
}

// The text to show when an address is plain http to a remote host; none means that the address is
// accepted.
std::optional<QString> address_refusal(const QString& url) {
  if (!net::is_plain_http_to_remote_host(url)) return std::nullopt;
  return _("msg_plain_http_address_refused");
}

}  // namespace pos::cloud

namespace pos {

namespace {

constexpr int kAttempts = 3;

// Takes a weak pointer because the shared state owns the session and the session owns this policy:
// a strong one would close a circle and neither would ever be freed.
net::RetryPolicy request_policy(const std::weak_ptr<cloud::Background>& shared) {
  // One retry layer for every request: statuses as the standard policy, failed connections
  // three attempts in all, 2 s then 4 s apart, each retry told in the sync log.
  net::RetryPolicy policy = net::RetryPolicy::standard();
  // Retries are counted without the first attempt: 3 attempts are 2 retries.
  policy.max_retries = kAttempts - 1;
  policy.first_retry_waits = true;
  policy.on_connection_retry = [shared](int failed_attempt, int attempts) {
    // During a cycle the service's absence is told once, when the cycle ends.
    if (const auto background = shared.lock(); background && !background->is_syncing)
      background->add_log(log_text("log_conn_retry", {failed_attempt, attempts}));
  };
  return policy;
}

// How long the destructor waits for its threads once their transfers are cancelled.
constexpr auto kJoinWait = std::chrono::seconds(5);

// The exit's "closed" request with its waits, before the stop.
constexpr auto kClosingWait = std::chrono::seconds(8);
// Between two passes of the key-check loop.
constexpr auto kKeyCheckPeriod = std::chrono::seconds(600);
// The web site's plug-in is told to fetch what a direct sync sent.
constexpr double kPingTimeout = 30;

// A missing text and an empty one count the same, so an emptied store id means no store.
bool not_set(const std::optional<QString>& text) { return !text || text->isEmpty(); }

}  // namespace

// The shared state has to exist before the members that are initialised from its fields and before
// the session whose policy watches it. Pictures get a session of their own without retries, so a
// dead picture address does not delay a pull by repeated attempts.
CloudSyncManager::CloudSyncManager(QObject* app)
    : QObject(app),
      background_(std::make_shared<cloud::Background>()),
      sync_interval(background_->identity.sync_interval),
      is_syncing(background_->is_syncing),
      auto_sync_enabled(background_->auto_sync_enabled),
      app_(app),
      session_(std::make_shared<net::HttpSession>(request_policy(background_))),
      picture_session_(std::make_shared<net::HttpSession>(net::RetryPolicy::none())) {
  background_->identity.set_server_url(cloud::builtin_server_url());
  background_->identity.set_website_url(cloud::builtin_website_url());
  background_->session = session_;
  background_->picture_session = picture_session_;
  background_->set_key_store(cloud::system_key_store());
  push_state_ = std::make_shared<cloud::PushState>();
  // A restore or a reset holds the cycles: none starts, a running one ends at its next step.
  const std::weak_ptr<cloud::Background> weak = background_;
  writer_registration_ =
      register_background_writer({[weak] {
                                    const auto shared = weak.lock();
                                    if (!shared) return;
                                    // Raised before the wait: the other way round, a new cycle
                                    // could start between the end of the running one and the hold.
                                    ++shared->cycles_held;
                                    // Waits without a time limit, relying on the running cycle to
                                    // see the hold and end. The strong pointer keeps the shared
                                    // state alive meanwhile.
                                    while (shared->is_syncing.load())
                                      std::this_thread::sleep_for(std::chrono::milliseconds(5));
                                  },
                                  [weak] {
                                    // Undoes exactly one hold, so overlapping holds add up: with
                                    // two of them the count goes 2, 1, 0, and cycles may start
                                    // only at 0.
                                    if (const auto shared = weak.lock()) --shared->cycles_held;
                                  }});
  // Told on a worker; the signal goes out on this object's thread while it lives.
  const QPointer<QObject> self(this);
  // The pointer is tested again inside the posted call, since the manager may be destroyed between
  // the posting and the run.
  background_->set_debts_changed([self] {
    _safe_after(self, 0, [self] {
      if (auto* manager = qobject_cast<CloudSyncManager*>(self.data())) emit manager->debts_changed();
    });
  });
}

CloudSyncManager::~CloudSyncManager() {
  // Comes first, so that a restore or reset beginning now no longer calls on this manager.
  unregister_background_writer(writer_registration_);
  // The receivers and the dialog's opener may point into windows that go with the manager.
  background_->receivers.clear();
  background_->set_key_prompt({});
  background_->set_debts_changed({});
  background_->set_root(nullptr);
  // Has to precede finish(): threads still in a pause or a transfer would otherwise use up the
  // whole wait.
  stop();
  background_->finish(kJoinWait);
}

// The signal is set before the transfers are cancelled, so a thread thrown out of a request
// already finds the manager stopped. Both handle_app_closing and the destructor come through here,
// so it has to bear being called twice.
void CloudSyncManager::stop() {
  background_->stop.stop();
  session_->cancel();
  picture_session_->cancel();
}

bool CloudSyncManager::stopped() const { return background_->stop.stopped(); }

void CloudSyncManager::set_loop_pause_function(cloud::StopSignal::PauseFn pause) {
  background_->stop.set_pause_function(std::move(pause));
}

cloud::RequestContext CloudSyncManager::request_context() const { return background_->context(); }

// The result of the launch is not passed on: once stopping has begun, the body simply does not
// run.
void CloudSyncManager::run_in_background(std::function<void()> body) {
  background_->launch(std::move(body));
}

QString CloudSyncManager::server_url() const { return background_->identity.server_url(); }

void CloudSyncManager::set_server_url(const QString& url) {
  background_->identity.set_server_url(url);
}

QString CloudSyncManager::website_url() const { return background_->identity.website_url(); }

void CloudSyncManager::set_website_url(const QString& url) {
  background_->identity.set_website_url(url);
}

std::optional<QString> CloudSyncManager::store_id() const {
  return background_->identity.store_id();
}

void CloudSyncManager::set_store_id(const std::optional<QString>& id) {
  background_->identity.set_store_id(id);
}

std::optional<QString> CloudSyncManager::api_key() const { return background_->identity.api_key(); }

std::optional<QString> CloudSyncManager::api_key_now(bool* pending) const {
  return background_->identity.api_key_now(pending);
}

// The key is also registered as the secret, so that the log replaces it with "***". Setting it in
// the identity alone would leave a new key unmasked.
void CloudSyncManager::set_api_key(const std::optional<QString>& key) {
  background_->identity.set_api_key(key);
  background_->set_secret(key.value_or(QString()));
}

bool CloudSyncManager::save_api_key(const QString& key) { return background_->save_api_key(key); }

// A test has to put its store in before load_settings, which starts the first read of the key.
void CloudSyncManager::set_key_store(std::shared_ptr<cloud::ApiKeyStore> store) {
  background_->set_key_store(std::move(store));
}

namespace {

// The main window's manager; read and written on the user-interface thread only.
QPointer<CloudSyncManager>& main_manager() {
  static QPointer<CloudSyncManager> manager;
  return manager;
}

}  // namespace

void CloudSyncManager::set_root(QObject* root) {
  root_ = root;
  background_->set_root(root);
  // The manager that got a window last is the main one, and only that one can clear the entry: if
  // A and then B were given a root, clearing A's leaves B in place.
  if (root) {
    main_manager() = this;
  } else if (main_manager() == this) {
    main_manager() = nullptr;
  }
}

// Static, for callers that have no manager at hand; false while no main window's manager is
// registered.
bool CloudSyncManager::store_is_linked() {
  const CloudSyncManager* manager = main_manager();
  return manager && manager->has_store_id() && manager->may_have_api_key();
}

void CloudSyncManager::set_user(const std::optional<UserData>& user) { user_ = user; }

bool CloudSyncManager::has_store_id() const { return !not_set(store_id()); }

bool CloudSyncManager::may_have_api_key() const { return background_->identity.may_have_api_key(); }

// Reads the settings into memory and gets the key on its way. May be called again: the first call
// starts the read from the credential store, later ones only react to a key found in the row.
void CloudSyncManager::load_settings() {
  background_->identity.read_settings();
  // A row that cannot be read is no missing key: the cycle reads it again before it sends.
  const std::optional<QString> row_key = background_->identity.read_key_row().value;
  // The key is read from the credential store once; a later call only moves a key that has
  // appeared in the row since (a new registration).
  if (!background_->identity.key_read_begun()) {
    // Marked before the thread starts, so that a second load_settings during the read takes the
    // other branch instead of starting another one.
    background_->identity.begin_key_read();
    const auto shared = background_;
    // Settled as the store's answer would be: a row unread stays unread.
    if (!background_->launch([shared, row_key] { shared->resolve_api_key(row_key, true); }))
      background_->identity.settle_key_read(row_key, [] {});
  } else if (row_key && !row_key->isEmpty()) {
    // The new key is in use at once, while its move to the credential store, which can block for
    // seconds, follows on a thread.
    set_api_key(row_key);
    const auto shared = background_;
    background_->launch([shared, row_key] { shared->resolve_api_key(row_key, false); });
  }
  // Without a stored value automatic sync is on and the automatic store status is off. Only the
  // exact text "1" counts as on.
  auto_sync_enabled = get_cloud_setting("auto_sync_enabled", QString("1")) == QString("1");
  auto_status_sync = get_cloud_setting("auto_status_sync", QString("0")) == QString("1");
  // Only whole seconds are ever stored; anything else falls back to the default.
  const auto seconds = parse_int(get_cloud_setting("sync_interval", QString("300")).value_or(""));
  // 0 is valid and means direct sync. Text that is no number, -5 or a value beyond the range of
  // int gives 300; the upper check comes before the cast, which would otherwise change the value.
  sync_interval = seconds && *seconds >= 0 && *seconds <= std::numeric_limits<int>::max()
                      ? static_cast<int>(*seconds)
                      : 300;
}

std::optional<QString> CloudSyncManager::get_cloud_setting(const QString& key,
                                                           const std::optional<QString>& def) {
  const cloud::CloudSetting read = cloud::read_cloud_setting(key, def);
  // A setting that could not be read gives the caller's default, so callers of this function
  // cannot tell the two apart.
  return read.unread ? def : read.value;
}

// False covers a refused address as well as a failed write, and nothing is thrown to the caller.
// save_server_settings therefore asks address_refusal itself first, to have the text to show.
bool CloudSyncManager::save_cloud_setting(const QString& key, const QVariant& value) {
  try {
    if (cloud::is_credential_address_key(key) && cloud::address_refusal(value.toString())) {
      return false;
    }
    // A null value is kept as the empty text.
    set_setting(key, value.isNull() ? QString() : value_text(value));
    return true;
  } catch (...) {
    return false;
  }
}

// The callback runs on the log's writer thread, so a receiver that is a widget has to pass the
// line to its own thread. The owner pointer is the key for replacing and removing the callback.
void CloudSyncManager::set_log_callback(const void* owner, LineCallback callback) {
  background_->receivers.set(owner, std::move(callback));
}

void CloudSyncManager::remove_log_callback(const void* owner) {
  background_->receivers.remove(owner);
}

// The texts come from the sync loop's thread, not from the thread that sets the callback.
void CloudSyncManager::set_countdown_callback(LogCallback callback) {
  background_->set_countdown(std::move(callback));
}

void CloudSyncManager::add_log(const LogText& line) { background_->add_log(line); }

bool CloudSyncManager::wait_for_log(std::chrono::milliseconds timeout) {
  return background_->wait_log_idle(timeout);
}

void CloudSyncManager::set_log_busy_wait(std::chrono::milliseconds wait) {
  background_->set_log_busy_wait(wait);
}

// The store status is sent even with the plug-in off; the two loops need it on. The key check does
// not depend on automatic sync. _toggle_auto_sync calls this again, which is harmless for the
// loops, as each starts only once, but does send "open" again when the automatic status is on.
void CloudSyncManager::start_auto_sync_on_startup() {
  if (auto_status_sync && has_store_id()) {
    add_log(log_text("log_auto_open"));
    set_store_status(QStringLiteral("open"));
  }
  if (!is_plugin_enabled(QStringLiteral("cloud_sync"))) return;
  if (auto_sync_enabled && has_store_id()) start_sync_loop();
  if (has_store_id()) start_key_check_loop();
}

// Switching off only clears the flag and ends no thread here. The flag holds for this run even
// when saving it fails.
void CloudSyncManager::_toggle_auto_sync(bool on) {
  auto_sync_enabled = on;
  save_cloud_setting(QStringLiteral("auto_sync_enabled"), on ? "1" : "0");
  if (on) start_auto_sync_on_startup();
  add_log(log_text("log_auto_sync_status", {on ? log_text("enabled") : log_text("disabled")}));
}

// 0 selects direct sync, the one value at which trigger_direct_sync acts.
void CloudSyncManager::_update_interval(int seconds) {
  sync_interval = seconds;
  save_cloud_setting(QStringLiteral("sync_interval"), QString::number(seconds));
  add_log(seconds == 0 ? log_text("log_interval_direct")
                       : log_text("log_interval_seconds", {seconds}));
}

void CloudSyncManager::start_sync_loop() {
  // The exchange tests and sets in one step, so two callers cannot both start the loop.
  if (background_->sync_loop_started.exchange(true)) return;
  const auto shared = background_;
  // Taken once for all cycles of the loop: a note set later through set_paid_of_note reaches
  // sync_products, which reads it each time, but not this loop. The push state is shared by both
  // kinds of cycle.
  const cloud::CycleSetup setup{push_state_, paid_of()};
  // The loop's cycles tell nobody when they end: the sync bar follows the log.
  const bool started = background_->launch([shared, setup] {
    cloud::run_auto_sync_loop(*shared,
                              [shared, setup] { cloud::start_sync_cycle(shared, setup, {}); });
  });
  // Lets a later call try again when no thread was started.
  if (!started) background_->sync_loop_started = false;
}

void CloudSyncManager::start_key_check_loop() {
  if (background_->key_check_started.exchange(true)) return;
  const auto shared = background_;
  // Idles while no store id is set and checks again once one is.
  background_->launch([shared] {
    // The first check runs at once and the next ones 600 seconds apart. A stop cuts the pause
    // short, and pause() then returns false, which ends the loop.
    while (!shared->stop.stopped()) {
      cloud::check_store_still_registered(shared);
      if (!shared->stop.pause(kKeyCheckPeriod)) break;
    }
  });
}

void CloudSyncManager::_check_store_still_registered() {
  cloud::check_store_still_registered(background_);
}

std::optional<int> CloudSyncManager::_probe_api_key(const QString& key) {
  return cloud::probe_api_key(request_context(), key);
}

void CloudSyncManager::set_key_prompt(std::function<void()> show) {
  background_->set_key_prompt(std::move(show));
}

bool CloudSyncManager::key_prompt_open() const { return background_->key_prompt_open; }

bool CloudSyncManager::key_prompt_dismissed() const { return background_->key_prompt_dismissed; }

// A close that is no dismissal leaves an earlier dismissal standing.
void CloudSyncManager::close_key_prompt(bool dismissed) {
  background_->key_prompt_open = false;
  if (dismissed) background_->key_prompt_dismissed = true;
}

// Goes back and forth between threads: a worker tries the key, the receiver's thread confirms that
// the dialog still exists, a second worker saves the key, and the result returns to the receiver.
// `done` is not called when the receiver has gone or when stopping keeps a step from starting.
void CloudSyncManager::renew_api_key(const QString& key, QObject* receiver,
                                     std::function<void(KeyRenewal)> done) {
  const QPointer<QObject> target(receiver);
  const auto shared = background_;
  background_->launch([shared, key, target, done] {
    const std::optional<int> status = cloud::probe_api_key(shared->context(), key);
    // Anything but 200 is Refused, including no answer at all, since an empty optional also
    // differs from 200.
    if (status != 200) {
      _safe_after(target, 0, [done] { done(KeyRenewal::Refused); });
      return;
    }
    // Kept only while the dialog is still open: a result after it closed is dropped.
    _safe_after(target, 0, [shared, key, target, done] {
      // Saving may wait on the credential store, so it must not run on the receiver's thread.
      shared->launch([shared, key, target, done] {
        const bool kept = shared->save_api_key(key);
        if (kept) shared->add_log(log_text("msg_api_key_saved"));
        _safe_after(target, 0,
                    [kept, done] { done(kept ? KeyRenewal::Saved : KeyRenewal::NotStored); });
      });
    });
  });
}

QString CloudSyncManager::get_store_status() const { return cloud::get_store_status(); }

// Saves the status locally, then reports it on up to three separate threads, so a slow web site
// does not hold up the service. The callback tells only the outcome at the service, on the
// receiver's thread or, without a receiver, on the application object's.
void CloudSyncManager::set_store_status(const QString& status, StatusCallback callback,
                                        QObject* receiver) {
  save_cloud_setting(QStringLiteral("store_status"), status);
  const QPointer<QObject> target(receiver ? receiver : app_.data());
  const auto shared = background_;
  // Copied here because the threads must not reach into the manager for it.
  const std::optional<UserData> user = user_;
  background_->launch(
      [shared, user, status] { cloud::log_status_change(shared->context(), user, status); });
  if (!has_store_id()) {
    // Without a store id there is nobody to report to, so the local save alone counts as success.
    if (callback) _safe_after(target, 0, [callback] { callback(true, std::nullopt); });
    return;
  }
  background_->launch([shared, status, callback, target] {
    const cloud::StatusOutcome outcome = cloud::update_central(shared->context(), status);
    if (callback) {
      _safe_after(target, 0, [callback, outcome] { callback(outcome.ok, outcome.error); });
    }
  });
  background_->launch([shared, status] { cloud::notify_wordpress(shared->context(), status); });
}

void CloudSyncManager::_toggle_auto_status_sync(bool on) {
  auto_status_sync = on;
  save_cloud_setting(QStringLiteral("auto_status_sync"), on ? "1" : "0");
  add_log(log_text("log_link_status", {on ? log_text("enabled") : log_text("disabled")}));
  // Only switching on sends a status; switching off leaves the last one as it was.
  if (on && has_store_id()) set_store_status(QStringLiteral("open"));
}

// Returns the text to show on failure and none on success.
std::optional<QString> CloudSyncManager::save_server_settings(const QString& server_text,
                                                              const QString& website_text) {
  const QString server = server_text.trimmed();
  const QString website = website_text.trimmed();
  // Both addresses are checked before either is stored, so a refused web site address does not
  // leave a new server address behind.
  for (const QString& url : {server, website}) {
    if (std::optional<QString> refusal = cloud::address_refusal(url)) return refusal;
  }
  // Each address is taken only once its row holds it, so the manager never uses what a restart
  // would not read back.
  if (!save_cloud_setting(QStringLiteral("server_url"), server))
    return _("msg_server_settings_not_saved");
  set_server_url(server);
  // By now the server address is stored and in use; a failure here concerns only the web site's.
  if (!save_cloud_setting(QStringLiteral("website_url"), website))
    return _("msg_server_settings_not_saved");
  set_website_url(website);
  add_log(log_text("log_settings_saved"));
  const auto shared = background_;
  const std::optional<UserData> user = user_;
  background_->launch([shared, user] { cloud::log_and_sync(shared->context(), user); });
  return std::nullopt;
}

// Nothing is launched here: the answer is the return value, so the calling thread is held while
// the request runs. The same goes for the whitelist and reset calls below, which run_in_background
// can move off the user-interface thread.
std::optional<bool> CloudSyncManager::get_restricted_products_enabled() {
  return cloud::get_restricted_products_enabled(request_context());
}

bool CloudSyncManager::set_restricted_products_enabled(bool enabled) {
  return cloud::set_restricted_products_enabled(request_context(), enabled);
}

std::vector<cloud::WhitelistEntry> CloudSyncManager::get_whitelist_emails() {
  return cloud::get_whitelist_emails(request_context());
}

bool CloudSyncManager::add_whitelist_email(const QString& email) {
  return cloud::add_whitelist_email(request_context(), email);
}

bool CloudSyncManager::delete_whitelist_email(const QString& entry_id) {
  return cloud::delete_whitelist_email(request_context(), entry_id);
}

cloud::ResetOutcome CloudSyncManager::reset_server_data() {
  return cloud::reset_server_data(request_context(), user_);
}

void CloudSyncManager::sync_activity_log() { cloud::sync_activity_log(request_context()); }

// Hands out a copy, so the note is used without holding the lock.
cloud::PaidOfNote CloudSyncManager::paid_of() {
  std::lock_guard guard(paid_of_mutex_);
  return paid_of_;
}

void CloudSyncManager::set_paid_of_note(cloud::PaidOfNote paid_of) {
  std::lock_guard guard(paid_of_mutex_);
  paid_of_ = std::move(paid_of);
}

bool CloudSyncManager::sync_products(std::function<void()> complete_callback) {
  std::function<void()> ended;
  if (complete_callback) {
    const QPointer<QObject> target(app_.data());
    // The cycle ends on a worker, so the callback is posted to the application object's thread,
    // and dropped when that object has gone.
    ended = [target, complete_callback] { _safe_after(target, 0, complete_callback); };
  }
  return cloud::start_sync_cycle(background_, {push_state_, paid_of()}, std::move(ended));
}

bool CloudSyncManager::wait_for_sync_idle(std::chrono::milliseconds timeout) {
  // A steady clock keeps the limit right when the computer's time is changed during the wait.
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (is_syncing.load()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

void CloudSyncManager::set_request_timeout_cap(double seconds) {
  background_->timeout_cap = seconds;
}

void CloudSyncManager::trigger_direct_sync() {
  // Direct sync needs both automatic sync and an interval of 0; with any other interval the loop
  // does the work.
  if (!auto_sync_enabled || sync_interval != 0) return;
  sync_products();
  const cloud::RequestContext context = request_context();
  // This check is also what allows the store id to be dereferenced below: the thread works on a
  // copy of this same context.
  if (context.website_url.isEmpty() || !context.has_store_id()) return;
  // The plug-in fetches from the cloud service; its answer says nothing the shop needs.
  background_->launch([context] {
    net::RequestOptions options;
    // The key is asked for on the worker, because it may still be on its way from the credential
    // store.
    options.json = json::Value::object(
        {{"store_id", *context.store_id}, {"api_key", context.api_key().value_or(QString())}});
    options.timeout = kPingTimeout;
    try {
      context.make_request(
          QStringLiteral("POST"),
          context.website_url + QStringLiteral("/wp-json/dorvane-vbk/v1/sync-ping"), options);
    } catch (...) {
    }
  });
}

void CloudSyncManager::handle_app_closing() {
  if (auto_status_sync && has_store_id()) {
    add_log(log_text("log_auto_close"));
    // Shared between both sides because the wait below may give up first: the thread can finish
    // later and still needs a valid mutex and flag.
    struct Wait {
      std::mutex mutex;
      std::condition_variable ended;
      bool done = false;
    };
    auto wait = std::make_shared<Wait>();
    const auto shared = background_;
    const bool started = background_->launch([shared, wait] {
      cloud::report_closed_at_exit(shared->context());
      {
        // Set under the mutex, so that the change cannot fall between the waiter's test and its
        // sleep, where the wake-up would be lost.
        std::lock_guard guard(wait->mutex);
        wait->done = true;
      }
      wait->ended.notify_all();
    });
    // When no thread was started nobody would ever signal, and the exit would sit out the full 8
    // seconds.
    if (started) {
      std::unique_lock lock(wait->mutex);
      wait->ended.wait_for(lock, kClosingWait, [&] { return wait->done; });
    }
  }
  // Comes after the wait, because it cancels the transfers of the very session that the closing
  // request uses.
  stop();
}

// Replaces the waits between retries on the main session only; the picture session has no retries
// to wait for.
void CloudSyncManager::set_pause_function(PauseFn pause) {
  session_->set_sleep_function(std::move(pause));
}

std::optional<net::Response> CloudSyncManager::_make_request(const QString& method,
                                                             const QString& url,
                                                             const net::RequestOptions& options) {
  return request_context().make_request(method, url, options);
}

}  // namespace pos
