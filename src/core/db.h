#pragma once
// The one SQLite wrapper of the program: one connection per operation, an implicit
// transaction opened by the first data-changing statement, rolled back unless committed. A
// transaction that cannot be rolled back closes its connection, so no later statement lands in
// it unseen.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace pos {
namespace db {
class Connection;
}
db::Connection connect_db();
}  // namespace pos

namespace pos::db {

// An SQLite failure; what() carries SQLite's own message ("no such table: settings").
class DbError : public std::runtime_error {
 public:
  DbError(const std::string& message, int code) : std::runtime_error(message), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

// One result row: values in SELECT order; by name only where the statement's columns are known.
class Row {
 public:
  Row() = default;
  Row(QVariantList values, std::shared_ptr<const QStringList> names)
      : values_(std::move(values)), names_(std::move(names)) {}

  int size() const { return static_cast<int>(values_.size()); }
  const QVariant& operator[](int i) const { return values_.at(i); }
  // Throws std::out_of_range for a column the row does not have.
  const QVariant& operator[](const QString& name) const;
  bool has(const QString& name) const;
  const QVariantList& values() const { return values_; }
  const QStringList& names() const;

  // Typed reads that treat NULL as the given fallback.
  QString text(int i, const QString& fallback = {}) const;
  double real(int i, double fallback = 0.0) const;
  qint64 integer(int i, qint64 fallback = 0) const;
  bool is_null(int i) const { return values_.at(i).isNull(); }

 private:
  QVariantList values_;
  std::shared_ptr<const QStringList> names_;
};

using Params = QVariantList;

// Statements built over lists of values hold at most this many parameters, well under SQLite's
// limit.
inline constexpr int kKeysPerStatement = 500;
// "?,?,…": the parameters of an IN list of `n` values.
QString placeholders(qsizetype n);

// The current row while Connection::each_row steps through a result; valid only inside the
// visit, so long results are read without keeping their rows.
class RowCursor {
 public:
  explicit RowCursor(sqlite3_stmt* stmt) : stmt_(stmt) {}
  bool is_null(int i) const;
  // The UTF-8 bytes of a value as text (empty for NULL), valid until the visit returns.
  std::string_view utf8(int i) const;
  double real(int i, double fallback = 0.0) const;
  qint64 integer(int i, qint64 fallback = 0) const;
  // The value's own storage class, and the value as Connection::execute would give it.
  enum class Kind { null, integer, real, text, blob };
  Kind kind(int i) const;
  QVariant value(int i) const;

 private:
  sqlite3_stmt* stmt_;
};

// The text of a value as RowCursor reads it (empty for NULL). Values that come back again and
// again down a long result (a type word, a seller's name) are decoded once: a value equal to one
// of the last few read shares the text already made.
class RepeatedTexts {
 public:
  QString text(const RowCursor& row, int i);

 private:
  static constexpr int kSlots = 8;
  struct Slot {
    std::string utf8;
    QString text;
    bool used = false;
  };
  Slot slots_[kSlots];
  int next_ = 0;
};

struct InterruptState;

// Statement texts run to hundreds of characters and are looked up on every run, against a few
// dozen kept ones: the hash reads the length and a sample of the characters, the end among them
// (where texts of one kind differ), and texts of one hash are told apart whole.
struct StatementHash {
  size_t operator()(const QString& sql) const noexcept {
    const qsizetype n = sql.size();
    const QChar* d = sql.constData();
    size_t h = static_cast<size_t>(n);
    for (qsizetype i = 0; i < n; i += n / 16 + 1) h = h * 31 + d[i].unicode();
    for (qsizetype i = n > 16 ? n - 16 : 0; i < n; ++i) h = h * 31 + d[i].unicode();
    return h;
  }
};
// Journal pages after which a commit copies them into the database file. A checkpoint copies
// each page the journal holds once, however often it was written since the last one: at SQLite's
// default of 1,000 a first pull of 100,000 sales, whose new rows go into a few hundred places of
// each index, copied nearly every page it wrote; at 5,000 (20 MB of journal) about half as many.
inline constexpr int kWalCheckpointPages = 5000;

// When a connection of this program last waited for a lock another held: a long writer that
// commits in batches ends its batch early when this is later than the batch's start.
std::chrono::steady_clock::time_point last_lock_wait();

// Most statement texts are kept QStrings of their callers, which the cache's key shares: the
// same characters are then known equal without reading them.
struct StatementEqual {
  bool operator()(const QString& a, const QString& b) const noexcept {
    return (a.size() == b.size() && a.constData() == b.constData()) || a == b;
  }
};

// The UTF-8 of a run's text and blob parameters, which SQLite reads in place while it runs.
using BoundTexts = std::vector<QByteArray>;
// A connection's prepared statements by their text.
using StatementCache = std::unordered_map<QString, sqlite3_stmt*, StatementHash, StatementEqual>;

class Connection {
 public:
  // Opens (creating when missing) the file with a 30 s busy timeout and WAL journal, checkpointed
  // every kWalCheckpointPages pages.
  static Connection open(const QString& path);

  Connection(Connection&& other) noexcept;
  Connection& operator=(Connection&& other) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  // Rolls back an open transaction, then closes.
  ~Connection();

  // Runs one statement. One that writes rows (INSERT, UPDATE, DELETE, REPLACE, also after a
  // WITH) begins a transaction when none is open; reads, PRAGMA and schema statements begin
  // none but run inside an open one. Inside a read snapshot every statement that changes rows,
  // the schema or what the file keeps is refused.
  std::vector<Row> execute(const QString& sql, const Params& params = {});
  std::optional<Row> fetch_one(const QString& sql, const Params& params = {});
  // First column of the first row, or an invalid QVariant when there is no row.
  QVariant scalar(const QString& sql, const Params& params = {});
  // Runs several statements separated by ';' with no parameters (schema creation).
  void execute_script(const QString& sql);
  // Runs one read and hands each row to `visit` as it is stepped; the visit must not run
  // statements of its own on this connection. A statement that writes anything is refused.
  void each_row(const QString& sql, const Params& params,
                const std::function<void(const RowCursor&)>& visit);

  // Callable from any thread while another one uses the connection: the running statement
  // and every later one on this connection fail with SQLITE_INTERRUPT ("interrupted").
  void interrupt();
  // The same as a function that outlives the connection (then it does nothing); for a cancel
  // button on another thread.
  std::function<void()> interrupter() const;
  // Whether interrupt() was called; callable from any thread, for work beside this connection
  // to stop with it.
  bool interrupted() const;

  // Throws when the transaction this connection began was ended by SQLite itself (a trigger's
  // RAISE(ROLLBACK), out of memory, I/O error): what it held is not stored.
  void commit();
  // Ends the open transaction, whatever it takes: when ROLLBACK itself fails (no memory for the
  // statement) the connection is closed, which ends it, and every later statement on it throws.
  void rollback();
  bool in_transaction() const;
  qint64 last_insert_rowid() const;
  // Rows changed by the last INSERT/UPDATE/DELETE.
  int changes() const;

  bool table_exists(const QString& table);
  // Column names of a table in declaration order (PRAGMA table_info); empty when absent.
  QStringList table_columns(const QString& table);

  sqlite3* handle() const { return db_; }

 private:
  explicit Connection(sqlite3* db);
  sqlite3_stmt* prepare(const QString& sql);
  // The connection's prepared statement of `sql`, prepared on its first use.
  sqlite3_stmt* kept_statement(const QString& sql);
  // Steps a kept statement that returns no rows (BEGIN, COMMIT) and readies it for the next use;
  // SQLite's code, SQLITE_OK when it ran.
  int run_kept(const QString& sql);
  // Binds every parameter; texts and blobs are bound in place from `texts`, which the caller
  // keeps until the statement's run is over. A statement is never stepped again without being
  // bound anew, so nothing reads them after that.
  static void bind_all(sqlite3_stmt* stmt, const Params& params, BoundTexts& texts);
  void close();
  friend Connection pos::connect_db();
  friend class Savepoint;
  friend class ReadSnapshot;
  friend class WriteTransaction;
  [[noreturn]] void fail(int rc) const;
  // Throws for a closed connection: why it was closed, when its transaction could not end.
  [[noreturn]] void fail_closed() const;
  // Throws when closed, or when the transaction this connection began is gone.
  void check_open() const;
  // Throws inside a read snapshot's transaction, which is rolled back: a write there is lost.
  void check_writable() const;
  void note_transaction(const QString& sql);
  // Undoes a savepoint's statements. When that fails they could be committed with the caller's
  // transaction: it is rolled back whole, and its commit and later statements say so.
  void undo_savepoint(const QString& name);
  // Closes a connection whose transaction `rc` kept from ending: closing rolls it back.
  void close_stuck(int rc);

  sqlite3* db_ = nullptr;
  StatementCache cache_;
  // Set for connections made by connect_db: closing hands them back to their thread's idle list.
  int reuse_key_ = 0;
  // This connection began a transaction that neither commit() nor rollback() has ended yet.
  bool open_txn_ = false;
  // The open transaction is a ReadSnapshot's, which only reads.
  bool snapshot_ = false;
  // SQLite's code of the failure that kept a transaction from ending and closed the connection.
  int stuck_rc_ = 0;
  // Shared with interrupters; forgets the handle when the connection closes.
  std::shared_ptr<InterruptState> interrupt_;
};

// A group of statements that lands whole or not at all inside the caller's transaction: undone
// unless released; when the undo fails, the caller's transaction is rolled back whole and its
// commit throws. Without an open transaction one is begun, and left open for the caller's
// commit. Refused inside a read snapshot. `name` is a fixed identifier, never outside input.
class Savepoint {
 public:
  Savepoint(Connection& conn, QString name);
  Savepoint(const Savepoint&) = delete;
  Savepoint& operator=(const Savepoint&) = delete;
  ~Savepoint();
  void release();

 private:
  Connection& conn_;
  QString name_;
  bool released_ = false;
};

// The reads of one report see one state of the database: a read transaction from the first read
// on, ended when this goes out of scope, so a sale saved meanwhile is either wholly in every
// figure or in none. Inside a transaction the caller opened it adds nothing. No write is taken
// on the connection while its own transaction is open (it would be rolled back with it), and
// when that transaction cannot be rolled back the connection is closed.
class ReadSnapshot {
 public:
  explicit ReadSnapshot(Connection& conn);
  ReadSnapshot(const ReadSnapshot&) = delete;
  ReadSnapshot& operator=(const ReadSnapshot&) = delete;
  ~ReadSnapshot();

 private:
  Connection& conn_;
  bool began_ = false;
};

// A write that reads what it changes (a balance, a stock, a duplicate check): the write lock is
// taken before the first read (BEGIN IMMEDIATE), so no other connection can change what was read
// before the commit. Rolled back unless committed. Inside the caller's write transaction it is a
// savepoint of it, and commit() only releases it; inside a read snapshot it is refused.
class WriteTransaction {
 public:
  explicit WriteTransaction(Connection& conn);
  WriteTransaction(const WriteTransaction&) = delete;
  WriteTransaction& operator=(const WriteTransaction&) = delete;
  ~WriteTransaction();

  void commit();
  bool nested() const { return nested_; }
  Connection& connection() { return conn_; }

 private:
  Connection& conn_;
  bool nested_ = false;
  bool done_ = false;
};

}  // namespace pos::db

namespace pos {

// The program folder: the executable's folder, or the folder set by tests.
QString get_app_base_dir();
// Test seam: every later call of get_app_base_dir returns this folder (empty: back to default).
void set_app_base_dir_for_tests(const QString& dir);
// "pos_system.db" in the program folder.
QString db_path();
// Whether `path` is the program's database or one of SQLite's files beside it ("-wal", "-shm",
// "-journal"). Only SQLite may open them: closing any other descriptor of one of them drops
// every lock this process holds on it.
bool is_database_file(const QString& path);
// A connection to the program's database. Opening one re-reads the whole schema, so a closed
// connection is kept for the next operation of the same thread (rolled back first, never shared
// between threads) while the database file stays the same one.
db::Connection connect_db();

// Every thread's kept connections are closed at its next connect_db; call after the database
// file was overwritten in place (a restore).
void drop_cached_connections();

// The stored value, or `def` when unset (missing, NULL or empty) or on any error.
QString get_setting(const QString& key, const QString& def = QString());
// The stored value as it is: none for a missing key, a null value for NULL, "" kept as "".
// Throws db::DbError.
std::optional<QVariant> stored_setting(const QString& key);
// The same on an open connection, inside what it has open: a read that the caller's write
// depends on, or one of a report's reads.
std::optional<QVariant> stored_setting(db::Connection& conn, const QString& key);
// Stores one setting inside the caller's transaction (created when missing).
void set_setting(db::Connection& conn, const QString& key, const QString& value);
// Stores one setting on its own connection and commits; a failure throws db::DbError.
void set_setting(const QString& key, const QString& value);
// Changes a setting that is kept already, inside the caller's transaction; a missing one stays
// missing.
void update_setting(db::Connection& conn, const QString& key, const QString& value);
// Removes the settings inside the caller's transaction.
void remove_settings(db::Connection& conn, const QStringList& keys);
// Every settings row in key order, NULL values as empty texts; a failure throws db::DbError.
std::vector<std::pair<QString, QString>> all_settings(db::Connection& conn);
// "dark" or "light".
QString get_appearance_mode();

}  // namespace pos
