#pragma once
// The floors the benchmarks measure against: the program's database through the SQLite C API
// alone, in WAL mode with the program's busy timeout and checkpoints, statements prepared once and
// finalized with the connection.

#include <sqlite3.h>

#include <QByteArray>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/db.h"

namespace pos::bench {

inline void check(int rc, sqlite3* db) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    throw std::runtime_error(sqlite3_errmsg(db));
  }
}

class BareDb {
 public:
  BareDb() {
    check(sqlite3_open(pos::db_path().toUtf8().constData(), &db_), db_);
    sqlite3_busy_timeout(db_, 30000);
    exec("PRAGMA journal_mode=WAL");
    // Checkpoints as often as the program's connections.
    exec(("PRAGMA wal_autocheckpoint = " + std::to_string(pos::db::kWalCheckpointPages)).c_str());
  }
  ~BareDb() {
    for (sqlite3_stmt* s : statements_) sqlite3_finalize(s);
    sqlite3_close(db_);
  }
  BareDb(const BareDb&) = delete;
  BareDb& operator=(const BareDb&) = delete;

  sqlite3* handle() const { return db_; }
  void exec(const char* sql) { check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), db_); }
  sqlite3_stmt* prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    check(sqlite3_prepare_v2(db_, sql, -1, &s, nullptr), db_);
    statements_.push_back(s);
    return s;
  }
  static void text(sqlite3_stmt* s, int i, const QByteArray& t) {
    sqlite3_bind_text(s, i, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
  }
  // Steps a statement that returns no rows and readies it for the next use.
  void run(sqlite3_stmt* s) {
    check(sqlite3_step(s), db_);
    sqlite3_reset(s);
  }

 private:
  sqlite3* db_ = nullptr;
  std::vector<sqlite3_stmt*> statements_;
};

}  // namespace pos::bench
