#include "core/db.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "core/text.h"

namespace pos::db {

struct InterruptState {
  explicit InterruptState(sqlite3* handle) : db(handle) {}
  std::mutex mutex;
  sqlite3* db;  // null once the connection closed
  std::atomic<bool> interrupted{false};

  void interrupt() {
    std::lock_guard lock(mutex);
    interrupted.store(true);
    if (db) sqlite3_interrupt(db);
  }
  void forget() {
    std::lock_guard lock(mutex);
    db = nullptr;
  }
};

// sqlite3_interrupt does nothing while no statement runs, so a cancel landing between a
// statement's preparation and its first step would be lost; SQLite also asks this every
// thousand steps of its machine and stops the statement once the flag is up.
int stop_when_interrupted(void* state) {
  return static_cast<InterruptState*>(state)->interrupted.load(std::memory_order_relaxed) ? 1 : 0;
}

namespace {

constexpr int kBusyTimeoutMs = 30000;
// Prepared statements kept per connection; operations reuse a handful of statements. A sync
// cycle's thread runs some 70 of its own each cycle: at 64 they were all prepared again in every
// cycle.
constexpr size_t kStatementCacheLimit = 128;
constexpr const char* kTransactionGone =
    "the transaction was rolled back before its commit; nothing of it was stored";
constexpr const char* kClosedStuck =
    "the connection was closed, as its transaction could not be rolled back";
constexpr const char* kWriteInSnapshot =
    "a write inside a read snapshot, which is rolled back, would be lost";

// The first word of a statement after white space and comments, as a view into it; read for
// every statement run, so nothing is copied.
QStringView first_keyword(const QString& sql) {
  int i = 0;
  const int n = sql.size();
  while (i < n) {
    const QChar c = sql[i];
    if (c.isSpace()) {
      ++i;
    } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
      while (i < n && sql[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
      const int end = sql.indexOf("*/", i + 2);
      i = end < 0 ? n : end + 2;
    } else {
      break;
    }
  }
  int j = i;
  while (j < n && sql[j].isLetter()) ++j;
  return QStringView(sql).mid(i, j - i);
}

bool keyword_in(QStringView kw, std::initializer_list<QLatin1String> words) {
  // Read on every run: a word of another length or first letter is passed over unread.
  for (const QLatin1String w : words)
    if (kw.size() == w.size() && kw.front().toUpper() == QLatin1Char(w.front()) &&
        kw.compare(w, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

}  // namespace

namespace {

// Statements after which the transaction state is whatever SQLite says it is.
bool ends_transaction(const QString& sql) {
  return keyword_in(first_keyword(sql), {QLatin1String("COMMIT"), QLatin1String("END"),
                                         QLatin1String("ROLLBACK"), QLatin1String("RELEASE")});
}

// What a prepared statement writes, as SQLite tells it (sqlite3_stmt_readonly), sorted into the
// cases the wrapper treats apart.
enum class Writes {
  nothing,  // reads, the transaction statements, PRAGMA that only sets this connection
  rows,     // INSERT, UPDATE, DELETE, REPLACE, also after a WITH
  schema,   // CREATE, DROP, ALTER, a PRAGMA that sets or asks the file's own, VACUUM, ANALYZE
};

Writes what_it_writes(sqlite3_stmt* stmt, const QString& sql) {
  // SQLite's answer covers every form, a WITH before an INSERT too; the first word only sorts
  // the statements that write into the wrapper's cases.
  if (sqlite3_stmt_readonly(stmt)) return Writes::nothing;
  const QStringView keyword = first_keyword(sql);
  // BEGIN IMMEDIATE and EXCLUSIVE take the write lock and write nothing themselves.
  if (keyword_in(keyword, {QLatin1String("BEGIN")})) return Writes::nothing;
  if (keyword_in(keyword, {QLatin1String("CREATE"), QLatin1String("DROP"), QLatin1String("ALTER"),
                           QLatin1String("PRAGMA"), QLatin1String("VACUUM"),
                           QLatin1String("ANALYZE"), QLatin1String("REINDEX")}))
    return Writes::schema;
  return Writes::rows;
}

}  // namespace

const QVariant& Row::operator[](const QString& name) const {
  if (names_) {
    const int i = names_->indexOf(name);
    if (i >= 0) return values_.at(i);
  }
  throw std::out_of_range("no such column: " + name.toStdString());
}

bool Row::has(const QString& name) const { return names_ && names_->contains(name); }

const QStringList& Row::names() const {
  static const QStringList empty;
  return names_ ? *names_ : empty;
}

QString Row::text(int i, const QString& fallback) const {
  const QVariant& v = values_.at(i);
  return v.isNull() ? fallback : v.toString();
}

double Row::real(int i, double fallback) const {
  const QVariant& v = values_.at(i);
  if (v.isNull()) return fallback;
  bool ok = false;
  const double d = v.toDouble(&ok);
  return ok ? d : fallback;
}

qint64 Row::integer(int i, qint64 fallback) const {
  const QVariant& v = values_.at(i);
  if (v.isNull()) return fallback;
  bool ok = false;
  const qint64 n = v.toLongLong(&ok);
  if (ok) return n;
  const double d = v.toDouble(&ok);
  return ok ? static_cast<qint64>(d) : fallback;
}

namespace {

std::atomic<std::chrono::steady_clock::rep> lock_waited_at{0};

// Waits for a lock in steps of 0.2 ms, up to the busy time-out. SQLite's own schedule sleeps up
// to 100 ms between tries, so a sale behind an import that frees the lock between short batches
// would try only in the middle of the next batch, and wait out the whole import; steps of 1 ms
// still added about a millisecond to a sale that ends a pull's chunk.
int wait_for_lock(void*, int tries) {
  thread_local std::chrono::steady_clock::time_point started;
  const auto now = std::chrono::steady_clock::now();
  lock_waited_at.store(now.time_since_epoch().count(), std::memory_order_relaxed);
  if (tries == 0) started = now;
  if (now - started >= std::chrono::milliseconds(kBusyTimeoutMs)) return 0;
  std::this_thread::sleep_for(std::chrono::microseconds(200));
  return 1;
}

}  // namespace

std::chrono::steady_clock::time_point last_lock_wait() {
  return std::chrono::steady_clock::time_point(
      std::chrono::steady_clock::duration(lock_waited_at.load(std::memory_order_relaxed)));
}

Connection Connection::open(const QString& path) {
  sqlite3* db = nullptr;
  const QByteArray p = path.toUtf8();
  const int rc =
      sqlite3_open_v2(p.constData(), &db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    const std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (db) sqlite3_close_v2(db);
    throw DbError(msg, rc);
  }
  sqlite3_extended_result_codes(db, 0);
  sqlite3_busy_handler(db, &wait_for_lock, nullptr);
  Connection c(db);
  // Switching a new file to WAL needs it unlocked and the busy handler does not cover it: a
  // second process creating the same database gets "database is locked" at once, so the switch
  // is retried for as long as any other statement would wait.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
  for (;;) {
    try {
      c.execute("PRAGMA journal_mode=WAL");
      break;
    } catch (const DbError& e) {
      const bool busy = e.code() == SQLITE_BUSY || e.code() == SQLITE_LOCKED;
      if (!busy || std::chrono::steady_clock::now() >= deadline) throw;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  c.execute(QStringLiteral("PRAGMA wal_autocheckpoint = %1").arg(kWalCheckpointPages));
  return c;
}

Connection::Connection(sqlite3* db) : db_(db), interrupt_(std::make_shared<InterruptState>(db)) {
  if (db_) sqlite3_progress_handler(db_, 1000, &stop_when_interrupted, interrupt_.get());
}

Connection::Connection(Connection&& other) noexcept
    : db_(other.db_),
      cache_(std::move(other.cache_)),
      reuse_key_(other.reuse_key_),
      open_txn_(other.open_txn_),
      snapshot_(other.snapshot_),
      stuck_rc_(other.stuck_rc_),
      interrupt_(std::move(other.interrupt_)) {
  other.db_ = nullptr;
  other.cache_.clear();
  other.reuse_key_ = 0;
  other.open_txn_ = false;
  other.snapshot_ = false;
}

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    close();
    db_ = other.db_;
    cache_ = std::move(other.cache_);
    reuse_key_ = other.reuse_key_;
    open_txn_ = other.open_txn_;
    snapshot_ = other.snapshot_;
    stuck_rc_ = other.stuck_rc_;
    interrupt_ = std::move(other.interrupt_);
    other.db_ = nullptr;
    other.cache_.clear();
    other.reuse_key_ = 0;
    other.open_txn_ = false;
    other.snapshot_ = false;
  }
  return *this;
}

Connection::~Connection() { close(); }

namespace {

struct IdleConnection {
  sqlite3* db;
  StatementCache cache;
};

void close_handle(sqlite3* db, StatementCache& cache) {
  for (auto& [sql, stmt] : cache) sqlite3_finalize(stmt);
  cache.clear();
  if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close_v2(db);
}

// Closed connections of one thread, all to the same database file (path, inode, device).
class IdleConnections {
 public:
  ~IdleConnections() { clear(); }

  // Key under which a connection to `path` is kept; changes whenever the file is another one.
  int key_for(const QString& path, bool exists, ino_t ino, dev_t dev, int generation) {
    if (key_ == 0 || !exists || path != path_ || ino != ino_ || dev != dev_ ||
        generation != generation_) {
      clear();
      path_ = path;
      ino_ = ino;
      dev_ = dev;
      generation_ = generation;
      key_ = exists ? next_key_++ : 0;
    }
    return key_;
  }
  int key() const { return key_; }
  bool take(IdleConnection& out) {
    if (idle_.empty()) return false;
    out = std::move(idle_.back());
    idle_.pop_back();
    return true;
  }
  // Keeps the handle and its statements, taken from `db` and `cache` only when there is room.
  bool give(sqlite3* db, StatementCache& cache) {
    if (idle_.size() >= kKeepPerThread) return false;
    idle_.push_back({db, std::move(cache)});
    return true;
  }
  void clear() {
    for (auto& c : idle_) close_handle(c.db, c.cache);
    idle_.clear();
    key_ = 0;
  }

 private:
  // An operation's connection and one opened inside it (a setting read on the way).
  static constexpr size_t kKeepPerThread = 2;
  std::vector<IdleConnection> idle_;
  QString path_;
  ino_t ino_ = 0;
  dev_t dev_ = 0;
  int generation_ = 0;
  int key_ = 0;
  int next_key_ = 1;
};

IdleConnections& idle_connections() {
  thread_local IdleConnections idle;
  return idle;
}

std::atomic<int> g_reuse_generation{0};

}  // namespace

void Connection::close() {
  open_txn_ = false;
  snapshot_ = false;
  if (!db_) return;
  // No interrupter may reach the handle once it is closed or kept for another operation.
  sqlite3_progress_handler(db_, 0, nullptr, nullptr);
  if (interrupt_) interrupt_->forget();
  interrupt_.reset();
  if (reuse_key_ != 0) {
    const int key = reuse_key_;
    reuse_key_ = 0;
    bool clean = sqlite3_get_autocommit(db_) ||
                 sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK;
    clean = clean && sqlite3_get_autocommit(db_);
    IdleConnections& idle = idle_connections();
    if (clean && key == idle.key() && idle.give(db_, cache_)) {
      db_ = nullptr;
      cache_.clear();
      return;
    }
  }
  for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
  cache_.clear();
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

void Connection::fail(int rc) const {
  throw DbError(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc), rc);
}

void Connection::fail_closed() const {
  if (stuck_rc_ != 0)
    throw DbError(std::string(kClosedStuck) + " (" + sqlite3_errstr(stuck_rc_) + ")", stuck_rc_);
  throw DbError("Cannot operate on a closed database.", SQLITE_MISUSE);
}

void Connection::close_stuck(int rc) {
  // Never kept for the next operation: closing the handle is what ends the transaction.
  reuse_key_ = 0;
  close();
  stuck_rc_ = rc;
}

void Connection::check_writable() const {
  if (snapshot_ && db_ && !sqlite3_get_autocommit(db_))
    throw DbError(kWriteInSnapshot, SQLITE_MISUSE);
}

void Connection::check_open() const {
  if (!db_) fail_closed();
  // SQLite ends a transaction on its own after some errors (a trigger's RAISE(ROLLBACK), no
  // memory, I/O): every later statement would run outside it, so none is run until the caller
  // rolls back.
  if (open_txn_ && sqlite3_get_autocommit(db_)) throw DbError(kTransactionGone, SQLITE_ABORT);
}

void Connection::note_transaction(const QString& sql) {
  const bool in_txn = !sqlite3_get_autocommit(db_);
  if (in_txn || ends_transaction(sql)) open_txn_ = in_txn;
  if (!in_txn) snapshot_ = false;
}

sqlite3_stmt* Connection::prepare(const QString& sql) {
  if (!db_) fail_closed();
  if (interrupt_ && interrupt_->interrupted.load()) throw DbError("interrupted", SQLITE_INTERRUPT);
  sqlite3_stmt* stmt = kept_statement(sql);
  // Reset in case a throw left it stepped; no bindings are cleared, as every use binds all.
  sqlite3_reset(stmt);
  return stmt;
}

sqlite3_stmt* Connection::kept_statement(const QString& sql) {
  auto it = cache_.find(sql);
  if (it != cache_.end()) return it->second;
  sqlite3_stmt* stmt = nullptr;
  const QByteArray text = sql.toUtf8();
  const int rc =
      sqlite3_prepare_v2(db_, text.constData(), static_cast<int>(text.size()), &stmt, nullptr);
  if (rc != SQLITE_OK) fail(rc);
  if (!stmt) throw DbError("empty statement", SQLITE_MISUSE);
  if (cache_.size() >= kStatementCacheLimit) {
    for (auto& [s, st] : cache_) sqlite3_finalize(st);
    cache_.clear();
  }
  cache_.emplace(sql, stmt);
  return stmt;
}

int Connection::run_kept(const QString& sql) {
  sqlite3_stmt* stmt = kept_statement(sql);
  const int rc = sqlite3_step(stmt);
  // A failed step leaves its message on the connection for fail().
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

namespace {

void bind_value(sqlite3_stmt* stmt, int index, const QVariant& v, BoundTexts& texts) {
  int rc = SQLITE_OK;
  if (!v.isValid() || v.isNull()) {
    rc = sqlite3_bind_null(stmt, index);
  } else {
    switch (v.typeId()) {
      case QMetaType::Bool:
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::Long:
      case QMetaType::LongLong:
      case QMetaType::Short:
      case QMetaType::UShort:
      case QMetaType::ULong:
      case QMetaType::ULongLong:
        rc = sqlite3_bind_int64(stmt, index, v.toLongLong());
        break;
      case QMetaType::Double:
      case QMetaType::Float:
        rc = sqlite3_bind_double(stmt, index, v.toDouble());
        break;
      case QMetaType::QByteArray: {
        const QByteArray& b = texts.emplace_back(v.toByteArray());
        rc = sqlite3_bind_blob(stmt, index, b.constData(), static_cast<int>(b.size()),
                               SQLITE_STATIC);
        break;
      }
      default: {
        const QByteArray& t = texts.emplace_back(v.toString().toUtf8());
        rc = sqlite3_bind_text(stmt, index, t.constData(), static_cast<int>(t.size()),
                               SQLITE_STATIC);
      }
    }
  }
  if (rc != SQLITE_OK) throw DbError(sqlite3_errstr(rc), rc);
}

// SQLite hands out no pointer when it ran out of memory converting a value; read as an empty
// text, that would pass for a stored empty value.
const void* checked(sqlite3_stmt* stmt, const void* value) {
  if (!value && sqlite3_errcode(sqlite3_db_handle(stmt)) == SQLITE_NOMEM)
    throw DbError(sqlite3_errstr(SQLITE_NOMEM), SQLITE_NOMEM);
  return value;
}

QVariant column_value(sqlite3_stmt* stmt, int i) {
  switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
      return QVariant(static_cast<qint64>(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT:
      return QVariant(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT: {
      const auto* text = static_cast<const char*>(checked(stmt, sqlite3_column_text(stmt, i)));
      return QVariant(
          utf8_text(std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(stmt, i)))));
    }
    case SQLITE_BLOB: {
      // An empty blob has no pointer either.
      const auto* blob = static_cast<const char*>(checked(stmt, sqlite3_column_blob(stmt, i)));
      return QVariant(QByteArray(blob, sqlite3_column_bytes(stmt, i)));
    }
    default:
      return QVariant();
  }
}

}  // namespace

void Connection::bind_all(sqlite3_stmt* stmt, const Params& params, BoundTexts& texts) {
  const int expected = sqlite3_bind_parameter_count(stmt);
  if (expected != params.size()) {
    throw DbError("Incorrect number of bindings supplied. The current statement uses " +
                      std::to_string(expected) + ", and there are " +
                      std::to_string(params.size()) + " supplied.",
                  SQLITE_RANGE);
  }
  texts.reserve(static_cast<size_t>(params.size()));
  for (int i = 0; i < params.size(); ++i) bind_value(stmt, i + 1, params[i], texts);
}

bool RowCursor::is_null(int i) const { return sqlite3_column_type(stmt_, i) == SQLITE_NULL; }

std::string_view RowCursor::utf8(int i) const {
  const auto* text = static_cast<const char*>(checked(stmt_, sqlite3_column_text(stmt_, i)));
  if (!text) return {};
  return std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, i)));
}

// SQLite reads NULL as 0 itself: only another fallback needs the type looked up.
double RowCursor::real(int i, double fallback) const {
  return fallback != 0.0 && is_null(i) ? fallback : sqlite3_column_double(stmt_, i);
}

qint64 RowCursor::integer(int i, qint64 fallback) const {
  return fallback != 0 && is_null(i) ? fallback
                                     : static_cast<qint64>(sqlite3_column_int64(stmt_, i));
}

RowCursor::Kind RowCursor::kind(int i) const {
  switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_INTEGER:
      return Kind::integer;
    case SQLITE_FLOAT:
      return Kind::real;
    case SQLITE_TEXT:
      return Kind::text;
    case SQLITE_BLOB:
      return Kind::blob;
    default:
      return Kind::null;
  }
}

QVariant RowCursor::value(int i) const { return column_value(stmt_, i); }

QString RepeatedTexts::text(const RowCursor& row, int i) {
  const std::string_view v = row.utf8(i);
  if (v.empty()) return utf8_text(v);
  for (const Slot& slot : slots_) {
    if (slot.used && slot.utf8 == v) return slot.text;
  }
  Slot& slot = slots_[next_];
  next_ = (next_ + 1) % kSlots;
  slot.utf8.assign(v);
  slot.text = utf8_text(v);
  slot.used = true;
  return slot.text;
}

void Connection::each_row(const QString& sql, const Params& params,
                          const std::function<void(const RowCursor&)>& visit) {
  check_open();
  sqlite3_stmt* stmt = prepare(sql);
  if (what_it_writes(stmt, sql) != Writes::nothing)
    throw DbError("each_row runs reads only", SQLITE_MISUSE);
  BoundTexts texts;
  bind_all(stmt, params, texts);
  // The statement is reset whatever the visit throws, so the connection stays usable.
  struct Reset {
    sqlite3_stmt* stmt;
    ~Reset() { sqlite3_reset(stmt); }
  } reset{stmt};
  const RowCursor cursor(stmt);
  for (;;) {
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      visit(cursor);
    } else if (rc == SQLITE_DONE) {
      return;
    } else {
      sqlite3_reset(stmt);
      fail(rc);
    }
  }
}

void Connection::interrupt() {
  if (interrupt_) interrupt_->interrupt();
}

bool Connection::interrupted() const {
  return interrupt_ && interrupt_->interrupted.load(std::memory_order_relaxed);
}

std::function<void()> Connection::interrupter() const {
  std::weak_ptr<InterruptState> state = interrupt_;
  return [state] {
    if (auto s = state.lock()) s->interrupt();
  };
}

std::vector<Row> Connection::execute(const QString& sql, const Params& params) {
  check_open();
  sqlite3_stmt* stmt = prepare(sql);
  const Writes writes = what_it_writes(stmt, sql);
  if (sqlite3_get_autocommit(db_)) {
    snapshot_ = false;
    // Schema statements and PRAGMA run on their own: start-up's CREATE and ALTER stand without
    // a commit, and a journal mode cannot change inside a transaction.
    if (writes == Writes::rows) {
      // IMMEDIATE: a deferred BEGIN that first reads (the schema of a fresh connection) is
      // refused its write at once, without waiting, when another connection commits in between.
      const int rc = run_kept(QStringLiteral("BEGIN IMMEDIATE"));
      if (rc != SQLITE_OK) fail(rc);
      open_txn_ = true;
      // Preparing BEGIN may have made room in the kept statements by finalising this one.
      stmt = prepare(sql);
    }
  } else if (writes != Writes::nothing) {
    check_writable();
  }
  BoundTexts texts;
  bind_all(stmt, params, texts);

  std::vector<Row> rows;
  const int ncol = sqlite3_column_count(stmt);
  std::shared_ptr<QStringList> names;
  if (ncol > 0) {
    auto list = std::make_shared<QStringList>();
    for (int c = 0; c < ncol; ++c)
      list->append(
          QString::fromUtf8(static_cast<const char*>(checked(stmt, sqlite3_column_name(stmt, c)))));
    names = std::move(list);
  }
  for (;;) {
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      QVariantList values;
      values.reserve(ncol);
      for (int c = 0; c < ncol; ++c) values.append(column_value(stmt, c));
      rows.emplace_back(std::move(values), names);
    } else if (rc == SQLITE_DONE) {
      break;
    } else {
      sqlite3_reset(stmt);
      if (!sqlite3_get_autocommit(db_)) open_txn_ = true;
      fail(rc);
    }
  }
  sqlite3_reset(stmt);
  note_transaction(sql);
  return rows;
}

std::optional<Row> Connection::fetch_one(const QString& sql, const Params& params) {
  auto rows = execute(sql, params);
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

QVariant Connection::scalar(const QString& sql, const Params& params) {
  auto row = fetch_one(sql, params);
  if (!row || row->size() == 0) return QVariant();
  return (*row)[0];
}

void Connection::execute_script(const QString& sql) {
  check_open();
  check_writable();
  char* err = nullptr;
  const QByteArray s = sql.toUtf8();
  const int rc = sqlite3_exec(db_, s.constData(), nullptr, nullptr, &err);
  if (!sqlite3_get_autocommit(db_)) open_txn_ = true;
  if (rc == SQLITE_OK) open_txn_ = !sqlite3_get_autocommit(db_);
  if (rc != SQLITE_OK) {
    const std::string msg = err ? err : sqlite3_errstr(rc);
    sqlite3_free(err);
    throw DbError(msg, rc);
  }
}

void Connection::commit() {
  if (!db_) fail_closed();
  if (sqlite3_get_autocommit(db_)) {
    // Nothing begun is nothing to commit; a transaction begun and gone is a lost write.
    const bool lost = open_txn_;
    open_txn_ = false;
    if (lost) throw DbError(kTransactionGone, SQLITE_ABORT);
    return;
  }
  const int rc = run_kept(QStringLiteral("COMMIT"));
  open_txn_ = !sqlite3_get_autocommit(db_);
  if (!open_txn_) snapshot_ = false;
  if (rc != SQLITE_OK) fail(rc);
}

void Connection::rollback() {
  open_txn_ = false;
  snapshot_ = false;
  if (!db_ || sqlite3_get_autocommit(db_)) return;
  const int rc = sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  // Left open, the transaction would take every later statement of this connection, a
  // WriteTransaction's as a mere savepoint, and lose them with it.
  if (rc != SQLITE_OK || !sqlite3_get_autocommit(db_))
    close_stuck(rc != SQLITE_OK ? rc : SQLITE_ERROR);
}

void Connection::undo_savepoint(const QString& name) {
  // A transaction SQLite ended itself is already undone; open_txn_ tells the caller's commit.
  if (!db_ || sqlite3_get_autocommit(db_)) return;
  try {
    execute(QStringLiteral("ROLLBACK TO ") + name);
    execute(QStringLiteral("RELEASE ") + name);
    return;
  } catch (...) {
    // Called from destructors: whatever failed, the transaction ends below.
  }
  rollback();
  // The caller still counts on its transaction: every statement and its commit fail until it
  // rolls back.
  if (db_) open_txn_ = true;
}

bool Connection::in_transaction() const { return db_ && !sqlite3_get_autocommit(db_); }

qint64 Connection::last_insert_rowid() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

int Connection::changes() const { return db_ ? sqlite3_changes(db_) : 0; }

bool Connection::table_exists(const QString& table) {
  return fetch_one("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?", {table})
      .has_value();
}

QStringList Connection::table_columns(const QString& table) {
  // PRAGMA arguments cannot be bound; the name is quoted as an identifier.
  QString quoted = table;
  quoted.replace('"', "\"\"");
  QStringList cols;
  for (const Row& r : execute("PRAGMA table_info(\"" + quoted + "\")")) cols << r.text(1);
  return cols;
}

Savepoint::Savepoint(Connection& conn, QString name) : conn_(conn), name_(std::move(name)) {
  conn_.check_writable();
  if (!conn_.in_transaction()) conn_.execute(QStringLiteral("BEGIN"));
  conn_.execute(QStringLiteral("SAVEPOINT ") + name_);
}

Savepoint::~Savepoint() {
  if (!released_) conn_.undo_savepoint(name_);
}

void Savepoint::release() {
  conn_.execute(QStringLiteral("RELEASE ") + name_);
  released_ = true;
}

ReadSnapshot::ReadSnapshot(Connection& conn) : conn_(conn) {
  if (conn_.in_transaction()) return;
  conn_.execute(QStringLiteral("BEGIN"));
  conn_.snapshot_ = true;
  began_ = true;
}

ReadSnapshot::~ReadSnapshot() {
  // Once its transaction has ended, whatever is open belongs to someone else.
  if (began_ && conn_.snapshot_) conn_.rollback();
}

WriteTransaction::WriteTransaction(Connection& conn) : conn_(conn) {
  conn_.check_writable();
  nested_ = conn_.in_transaction();
  conn_.execute(nested_ ? QStringLiteral("SAVEPOINT write_transaction")
                        : QStringLiteral("BEGIN IMMEDIATE"));
}

WriteTransaction::~WriteTransaction() {
  if (done_) return;
  if (nested_)
    conn_.undo_savepoint(QStringLiteral("write_transaction"));
  else
    conn_.rollback();
}

void WriteTransaction::commit() {
  if (nested_) {
    conn_.execute(QStringLiteral("RELEASE write_transaction"));
  } else {
    if (!conn_.in_transaction())
      throw DbError("The transaction was rolled back before its commit.", SQLITE_ABORT);
    conn_.commit();
  }
  done_ = true;
}

QString placeholders(qsizetype n) {
  QString marks;
  marks.reserve(n * 2);
  for (qsizetype i = 0; i < n; ++i) marks += i ? QStringLiteral(",?") : QStringLiteral("?");
  return marks;
}

}  // namespace pos::db

namespace pos {

namespace {

std::mutex& base_dir_mutex() {
  static std::mutex m;
  return m;
}

QString& base_dir_override() {
  static QString dir;
  return dir;
}

QString executable_dir() {
  const QFileInfo exe(QStringLiteral("/proc/self/exe"));
  const QString target = exe.symLinkTarget();
  if (!target.isEmpty()) return QFileInfo(target).absolutePath();
  return QDir::currentPath();
}

}  // namespace

QString get_app_base_dir() {
  {
    std::lock_guard lock(base_dir_mutex());
    if (!base_dir_override().isEmpty()) return base_dir_override();
  }
  static const QString dir = QDir::cleanPath(executable_dir());
  return dir;
}

void set_app_base_dir_for_tests(const QString& dir) {
  std::lock_guard lock(base_dir_mutex());
  base_dir_override() = dir.isEmpty() ? QString() : QDir::cleanPath(QDir(dir).absolutePath());
}

QString db_path() { return QDir(get_app_base_dir()).filePath(QStringLiteral("pos_system.db")); }

bool is_database_file(const QString& path) {
  struct stat chosen {};
  if (::stat(QFile::encodeName(path).constData(), &chosen) != 0) return false;
  const QString db = db_path();
  for (const QString& file : {db, db + QStringLiteral("-wal"), db + QStringLiteral("-shm"),
                              db + QStringLiteral("-journal")}) {
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) == 0 && st.st_ino == chosen.st_ino &&
        st.st_dev == chosen.st_dev) {
      return true;
    }
  }
  return false;
}

namespace {

// This thread's key for connections to the program's database at `path` (0 while the file does
// not exist); its kept connections are dropped when the file is another one.
int reuse_key(const QString& path) {
  struct stat st {};
  const bool exists = ::stat(QFile::encodeName(path).constData(), &st) == 0;
  return db::idle_connections().key_for(path, exists, st.st_ino, st.st_dev,
                                        db::g_reuse_generation.load());
}

}  // namespace

db::Connection connect_db() {
  const QString path = db_path();
  int key = reuse_key(path);
  db::IdleConnection kept{};
  if (key != 0 && db::idle_connections().take(kept)) {
    db::Connection c(kept.db);
    c.cache_ = std::move(kept.cache);
    c.reuse_key_ = key;
    return c;
  }
  db::Connection c = db::Connection::open(path);
  if (key == 0) key = reuse_key(path);
  c.reuse_key_ = key;
  return c;
}

void drop_cached_connections() { db::g_reuse_generation.fetch_add(1); }

QString get_setting(const QString& key, const QString& def) {
  try {
    const std::optional<QVariant> stored = stored_setting(key);
    if (!stored || stored->isNull()) return def;
    const QString v = stored->toString();
    return v.isEmpty() ? def : v;
  } catch (...) {
    return def;
  }
}

std::optional<QVariant> stored_setting(db::Connection& conn, const QString& key) {
  const auto row =
      conn.fetch_one(QStringLiteral("SELECT value FROM settings WHERE key = ?"), {key});
  if (!row) return std::nullopt;
  return row->is_null(0) ? QVariant() : QVariant(row->text(0));
}

std::optional<QVariant> stored_setting(const QString& key) {
  auto conn = connect_db();
  return stored_setting(conn, key);
}

void set_setting(db::Connection& conn, const QString& key, const QString& value) {
  conn.execute(QStringLiteral("INSERT INTO settings (key, value) VALUES (?, ?) "
                              "ON CONFLICT(key) DO UPDATE SET value = excluded.value"),
               {key, value});
}

void set_setting(const QString& key, const QString& value) {
  auto conn = connect_db();
  set_setting(conn, key, value);
  conn.commit();
}

void update_setting(db::Connection& conn, const QString& key, const QString& value) {
  conn.execute(QStringLiteral("UPDATE settings SET value = ? WHERE key = ?"), {value, key});
}

void remove_settings(db::Connection& conn, const QStringList& keys) {
  for (const QString& key : keys)
    conn.execute(QStringLiteral("DELETE FROM settings WHERE key = ?"), {key});
}

std::vector<std::pair<QString, QString>> all_settings(db::Connection& conn) {
  std::vector<std::pair<QString, QString>> rows;
  for (const auto& row :
       conn.execute(QStringLiteral("SELECT key, value FROM settings ORDER BY key"))) {
    rows.emplace_back(row.text(0), row.text(1));
  }
  return rows;
}

QString get_appearance_mode() {
  try {
    const std::optional<QVariant> stored = stored_setting(QStringLiteral("appearance_mode"));
    if (stored && !stored->isNull()) {
      const QString v = stored->toString();
      if (v == QLatin1String("dark") || v == QLatin1String("light")) return v;
    }
  } catch (...) {
  }
  return QStringLiteral("light");
}

}  // namespace pos
