#pragma once
// What the cloud manager shares with the threads it starts: the sync log with its one writer
// thread, the stop signal every loop pauses on, and the threads themselves. A thread holds this
// (through a RequestContext), never the manager, so it may outlive the manager without touching
// anything that is gone.

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "cloud/api_key_store.h"
#include "cloud/identity.h"
#include "core/db.h"
#include "core/log_text.h"

namespace pos::net {
class HttpSession;
}

namespace pos::cloud {

struct RequestContext;

// Set once, when the manager stops or goes; wakes every pause at once.
class StopSignal {
 public:
  using PauseFn = std::function<void(std::chrono::milliseconds)>;

  void stop();
  bool stopped() const;
  // Waits `duration` or until stopped; true when the whole pause passed.
  bool pause(std::chrono::milliseconds duration) const;
  // Test seam: called instead of waiting (still not when already stopped); empty: wait.
  void set_pause_function(PauseFn pause);

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable wake_;
  bool stopped_ = false;
  PauseFn pause_;
};

// Receivers of sync-log lines, one per owner, in registration order.
class SyncLogReceivers {
 public:
  using Callback = std::function<void(const SyncLogLine&)>;
  // Replaces the owner's receiver when it has one (keeping its place), else appends.
  void set(const void* owner, Callback callback);
  void remove(const void* owner);
  void clear();
  // Every receiver in registration order; one that throws is skipped.
  void send(const SyncLogLine& line) const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<const void*, Callback>> callbacks_;
};

class Background : public std::enable_shared_from_this<Background> {
 public:
  Background();
  ~Background();

  SyncLogReceivers receivers;
  StopSignal stop;
  Identity identity;
  std::shared_ptr<net::HttpSession> session;          // with the retry policy
  std::shared_ptr<net::HttpSession> picture_session;  // no retries

  // A fresh copy of what a request needs; never waits (the key is read when a request sends).
  // Made in cloud/request_context.cpp, beside the context.
  RequestContext context();

  // Where the key is kept; the system's credential store unless a test puts another in.
  void set_key_store(std::shared_ptr<ApiKeyStore> store);
  std::shared_ptr<ApiKeyStore> key_store() const;
  // Takes the key from the credential store, moving a key found in the `api_key` row into it;
  // without a store that answers, the row serves and the sync log says so once. Blocks (a few
  // seconds at most): run it off the user-interface thread. The first read leaves a key set
  // meanwhile in place.
  void resolve_api_key(const std::optional<QString>& row_key, bool first_read);
  // The `api_key` row read again after a read of it failed: a key found there is taken as a new
  // registration's, the newest. Blocks like resolve_api_key.
  void read_key_row_again();
  // Keeps a renewed key: in the credential store (the row removed), else in the row. False
  // when neither took it; the key in memory is then unchanged. Blocks like resolve_api_key.
  bool save_api_key(const QString& key);

  // The key re-entry: the main window, what shows the dialog there, and its two flags.
  void set_root(QObject* root);
  QPointer<QObject> root() const;
  void set_key_prompt(std::function<void()> show);
  std::function<void()> key_prompt() const;
  std::atomic<bool> key_prompt_open{false};
  std::atomic<bool> key_prompt_dismissed{false};
  // Each loop runs once per manager.
  std::atomic<bool> key_check_started{false};
  std::atomic<bool> sync_loop_started{false};

  // The sync cycle: at most one at a time, started only while automatic sync is on or a page
  // asks; a restore or a reset holds new ones (a running one ends at its next step).
  std::atomic<bool> is_syncing{false};
  std::atomic<bool> auto_sync_enabled{false};
  std::atomic<int> cycles_held{0};
  // Requests that found the service unreachable (refused, lost or timed out); the cycle reads
  // it to tell the user once per cycle instead of once per request.
  std::atomic<int> unreachable{0};

  // Test seam: every request of this manager waits at most this long (none: its own time-out).
  std::atomic<double> timeout_cap{0};

  // Where the sync loop's countdown texts go (the main window's sync bar).
  void set_countdown(std::function<void(const QString&)> callback);
  void countdown(const QString& text) const;
  // Who is told, from any thread, that a sync step changed what the shop's customers owe (a
  // payment the service refused): the main window, which shows her debt afresh.
  void set_debts_changed(std::function<void()> callback);
  void debts_changed() const;

  // Queues one sync-log line and returns at once, whatever thread calls and whatever
  // transaction it holds open: the writer prints "[HH:MM:SS] message" rendered in the language
  // of the moment, stores that line in `sync_log`, then hands the typed line to the receivers,
  // which render it again whenever they show it; one line after the other.
  void add_log(const LogText& line);
  // What must count as done only once a line is stored: written in the transaction that stores
  // it, and never when the line cannot be stored (a locked file, a stop before the writer got
  // to it).
  using StoredWith = std::function<void(db::Connection&)>;
  // The same line, `with` written beside it.
  void add_log(const LogText& line, StoredWith with);
  // Text never to be printed, stored or passed on (the API key): replaced by "***".
  void set_secret(const QString& secret);
  QString redacted(const QString& text) const;
  // Test seam: how long the writer waits for a locked database before giving the line up.
  void set_log_busy_wait(std::chrono::milliseconds wait);
  // Test seam: true once every line queued so far has been handled.
  bool wait_log_idle(std::chrono::milliseconds timeout);

  // Runs `body` on a thread of its own; an exception ends the body with one line on the
  // console. Nothing starts once stopping has begun.
  bool launch(std::function<void()> body);
  // Ends the writer after the queued lines and waits up to `wait` for every thread; threads
  // still running after that (a step that cannot be cut short) keep only this shared state.
  void finish(std::chrono::milliseconds wait);

 private:
  struct QueuedLine {
    SyncLogLine line;
    StoredWith with;
  };
  void write_lines();
  void write_line(const QueuedLine& queued);

  mutable std::mutex log_mutex_;
  std::condition_variable log_wake_;
  std::deque<QueuedLine> lines_;
  bool writer_running_ = false;
  bool writer_busy_ = false;
  bool closing_ = false;
  QString secret_;
  std::chrono::milliseconds busy_wait_;

  // Tells, once, that the key is kept in the database.
  void note_key_in_database(const std::optional<QString>& key);

  mutable std::mutex links_mutex_;
  std::shared_ptr<ApiKeyStore> key_store_;
  QPointer<QObject> root_;
  std::function<void()> key_prompt_;
  std::function<void(const QString&)> countdown_;
  std::function<void()> debts_changed_;
  bool key_in_database_noted_ = false;

  std::mutex threads_mutex_;
  std::condition_variable threads_finished_;
  int running_ = 0;
  std::vector<std::pair<std::thread, std::shared_ptr<std::atomic<bool>>>> threads_;
};

}  // namespace pos::cloud
