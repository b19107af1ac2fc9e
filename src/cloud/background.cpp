#include "cloud/background.h"

#include <sqlite3.h>

#include <cstdio>
#include <exception>

#include "core/clock.h"
#include "core/db.h"

namespace pos::cloud {

namespace {

// The database layer's own busy wait.
constexpr std::chrono::milliseconds kBusyWait{30000};

}  // namespace

void StopSignal::stop() {
  {
    std::lock_guard guard(mutex_);
    stopped_ = true;
  }
  wake_.notify_all();
}

bool StopSignal::stopped() const {
  std::lock_guard guard(mutex_);
  return stopped_;
}

bool StopSignal::pause(std::chrono::milliseconds duration) const {
  PauseFn pause;
  {
    std::unique_lock lock(mutex_);
    if (stopped_) return false;
    if (!pause_) {
      wake_.wait_for(lock, duration, [this] { return stopped_; });
      return !stopped_;
    }
    pause = pause_;
  }
  pause(duration);
  return !stopped();
}

void StopSignal::set_pause_function(PauseFn pause) {
  std::lock_guard guard(mutex_);
  pause_ = std::move(pause);
}

void SyncLogReceivers::set(const void* owner, Callback callback) {
  std::lock_guard guard(mutex_);
  for (auto& entry : callbacks_) {
    if (entry.first == owner) {
      entry.second = std::move(callback);
      return;
    }
  }
  callbacks_.emplace_back(owner, std::move(callback));
}

void SyncLogReceivers::remove(const void* owner) {
  std::lock_guard guard(mutex_);
  std::erase_if(callbacks_, [owner](const auto& entry) { return entry.first == owner; });
}

void SyncLogReceivers::clear() {
  std::lock_guard guard(mutex_);
  callbacks_.clear();
}

void SyncLogReceivers::send(const SyncLogLine& line) const {
  std::vector<std::pair<const void*, Callback>> callbacks;
  {
    std::lock_guard guard(mutex_);
    callbacks = callbacks_;
  }
  for (const auto& [owner, callback] : callbacks) {
    try {
      if (callback) callback(line);
    } catch (...) {
      // One broken receiver must not silence the others.
    }
  }
}

Background::Background() : busy_wait_(kBusyWait) {}

void Background::set_root(QObject* root) {
  std::lock_guard guard(links_mutex_);
  root_ = root;
}

QPointer<QObject> Background::root() const {
  std::lock_guard guard(links_mutex_);
  return root_;
}

void Background::set_key_prompt(std::function<void()> show) {
  std::lock_guard guard(links_mutex_);
  key_prompt_ = std::move(show);
}

std::function<void()> Background::key_prompt() const {
  std::lock_guard guard(links_mutex_);
  return key_prompt_;
}

void Background::set_countdown(std::function<void(const QString&)> callback) {
  std::lock_guard guard(links_mutex_);
  countdown_ = std::move(callback);
}

void Background::countdown(const QString& text) const {
  std::function<void(const QString&)> callback;
  {
    std::lock_guard guard(links_mutex_);
    callback = countdown_;
  }
  if (callback) callback(text);
}

void Background::set_debts_changed(std::function<void()> callback) {
  std::lock_guard guard(links_mutex_);
  debts_changed_ = std::move(callback);
}

void Background::debts_changed() const {
  std::function<void()> callback;
  {
    std::lock_guard guard(links_mutex_);
    callback = debts_changed_;
  }
  if (callback) callback();
}

Background::~Background() {
  // Only threads that have ended can be left here: each running one holds this object, and
  // the last of them to let go runs this on its own thread.
  for (auto& [thread, done] : threads_) {
    if (thread.get_id() == std::this_thread::get_id()) {
      thread.detach();
    } else if (thread.joinable()) {
      thread.join();
    }
  }
}

void Background::add_log(const LogText& line) { add_log(line, {}); }

void Background::add_log(const LogText& line, StoredWith with) {
  bool start_writer = false;
  {
    std::lock_guard guard(log_mutex_);
    lines_.push_back({{clock::now(), line}, std::move(with)});
    if (!writer_running_ && !closing_) {
      writer_running_ = true;
      start_writer = true;
    }
  }
  log_wake_.notify_one();
  if (start_writer && !launch([self = shared_from_this()] { self->write_lines(); })) {
    std::lock_guard guard(log_mutex_);
    writer_running_ = false;
  }
}

void Background::set_secret(const QString& secret) {
  std::lock_guard guard(log_mutex_);
  secret_ = secret;
}

QString Background::redacted(const QString& text) const {
  std::lock_guard guard(log_mutex_);
  if (secret_.isEmpty() || !text.contains(secret_)) return text;
  return QString(text).replace(secret_, QStringLiteral("***"));
}

void Background::set_log_busy_wait(std::chrono::milliseconds wait) {
  std::lock_guard guard(log_mutex_);
  busy_wait_ = wait;
}

bool Background::wait_log_idle(std::chrono::milliseconds timeout) {
  std::unique_lock lock(log_mutex_);
  return log_wake_.wait_for(lock, timeout, [this] { return lines_.empty() && !writer_busy_; });
}

void Background::write_lines() {
  std::unique_lock lock(log_mutex_);
  for (;;) {
    log_wake_.wait(lock, [this] { return !lines_.empty() || closing_; });
    if (lines_.empty()) break;
    const QueuedLine line = std::move(lines_.front());
    lines_.pop_front();
    writer_busy_ = true;
    lock.unlock();
    write_line(line);
    lock.lock();
    writer_busy_ = false;
    log_wake_.notify_all();
  }
  writer_running_ = false;
}

void Background::write_line(const QueuedLine& queued) {
  const SyncLogLine& line = queued.line;
  // The secret is taken out of what the line carries, so no later rendering can show it.
  SyncLogLine passed{line.time,
                     line.text.with_texts([this](const QString& text) { return redacted(text); })};
  QString message = passed.message();
  if (const QString hidden = redacted(message); hidden != message) {
    passed.text = LogText::plain(hidden);
    message = hidden;
  }
  const QString stamped = stamped_log_line(line.time, message);
  std::fprintf(stdout, "%s\n", qUtf8Printable(stamped));
  std::fflush(stdout);
  std::chrono::milliseconds busy_wait;
  {
    std::lock_guard guard(log_mutex_);
    busy_wait = busy_wait_;
  }
  try {
    auto conn = connect_db();
    if (busy_wait != kBusyWait) sqlite3_busy_timeout(conn.handle(), int(busy_wait.count()));
    try {
      conn.execute(QStringLiteral(
          "CREATE TABLE IF NOT EXISTS sync_log (id INTEGER PRIMARY KEY AUTOINCREMENT, message "
          "TEXT, created_at TIMESTAMP DEFAULT CURRENT_TIMESTAMP)"));
      conn.execute(QStringLiteral("INSERT INTO sync_log (message) VALUES (?)"), {stamped});
      if (queued.with) queued.with(conn);
      conn.commit();
    } catch (...) {
      // A locked or unwritable file loses the stored line only.
    }
    if (busy_wait != kBusyWait) sqlite3_busy_timeout(conn.handle(), int(kBusyWait.count()));
  } catch (...) {
  }
  receivers.send(passed);
}

bool Background::launch(std::function<void()> body) {
  std::lock_guard lock(threads_mutex_);
  {
    std::lock_guard guard(log_mutex_);
    if (closing_) return false;
  }
  // Threads that have ended are joined here, so the list stays short.
  std::erase_if(threads_, [](auto& entry) {
    if (!entry.second->load()) return false;
    entry.first.join();
    return true;
  });
  auto done = std::make_shared<std::atomic<bool>>(false);
  ++running_;
  threads_.emplace_back(
      [self = shared_from_this(), done, body = std::move(body)] {
        try {
          body();
        } catch (const std::exception& e) {
          std::fprintf(stderr, "[cloud] background request failed: %s\n", e.what());
        } catch (...) {
          std::fprintf(stderr, "[cloud] background request failed\n");
        }
        std::lock_guard guard(self->threads_mutex_);
        --self->running_;
        done->store(true);
        self->threads_finished_.notify_all();
      },
      done);
  return true;
}

void Background::finish(std::chrono::milliseconds wait) {
  {
    std::lock_guard guard(log_mutex_);
    closing_ = true;
  }
  log_wake_.notify_all();
  stop.stop();
  std::unique_lock lock(threads_mutex_);
  const auto self = std::this_thread::get_id();
  const bool all_done = threads_finished_.wait_for(lock, wait, [this] { return running_ == 0; });
  for (auto& [thread, done] : threads_) {
    if (thread.get_id() == self) {
      // finish() called from one of these threads: it cannot wait for itself.
      thread.detach();
    } else if (all_done || done->load()) {
      thread.join();
    } else {
      thread.detach();
    }
  }
  threads_.clear();
}

}  // namespace pos::cloud
