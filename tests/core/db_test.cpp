#include "core/db.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/sqlite_faults.h"
#include "support/temp_program_dir.h"

namespace pos {
namespace {

TEST(Connection, CreatesTheFileInTheProgramFolderNotTheWorkingDirectory) {
  test::TempProgramDir dir(false);
  QTemporaryDir elsewhere;
  const QString old_cwd = QDir::currentPath();
  QDir::setCurrent(elsewhere.path());
  { auto c = connect_db(); }
  QDir::setCurrent(old_cwd);
  EXPECT_TRUE(QFile::exists(dir.file("pos_system.db")));
  EXPECT_FALSE(QFile::exists(QDir(elsewhere.path()).filePath("pos_system.db")));
  auto c = connect_db();
  EXPECT_EQ(c.scalar("PRAGMA journal_mode").toString(), "wal");
}

TEST(Connection, WriteWithoutCommitLeavesNothing) {
  test::TempProgramDir dir(false);
  {
    auto c = connect_db();
    c.execute("CREATE TABLE t (v INTEGER)");
    EXPECT_FALSE(c.in_transaction());  // schema statements open no transaction
    c.execute("INSERT INTO t VALUES (1)");
    EXPECT_TRUE(c.in_transaction());
    c.commit();
    c.execute("INSERT INTO t VALUES (2)");
    c.execute("UPDATE t SET v = 10 WHERE v = 1");
  }  // closed without a commit
  auto c = connect_db();
  auto rows = c.execute("SELECT v FROM t ORDER BY v");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].integer(0), 1);
}

TEST(Connection, RowsByPositionAndByNameWithTypes) {
  test::TempProgramDir dir(false);
  auto c = connect_db();
  c.execute("CREATE TABLE t (i INTEGER, r REAL, s TEXT, n TEXT, d TIMESTAMP)");
  c.execute("INSERT INTO t VALUES (?, ?, ?, ?, ?)",
            {qint64(5), 2.5, QString::fromUtf8("قهوة"), QVariant(), "2026-01-01 10:00:00"});
  auto row = c.fetch_one("SELECT i, r, s, n, d FROM t");
  ASSERT_TRUE(row);
  EXPECT_EQ((*row)[0].typeId(), QMetaType::LongLong);
  EXPECT_EQ((*row)[1].typeId(), QMetaType::Double);
  EXPECT_EQ((*row)["s"].toString(), QString::fromUtf8("قهوة"));
  EXPECT_TRUE(row->is_null(3));
  EXPECT_EQ((*row)["d"].typeId(), QMetaType::QString);
  EXPECT_THROW((*row)["missing"], std::out_of_range);
  EXPECT_THROW(c.execute("SELECT * FROM nowhere"), db::DbError);
  EXPECT_THROW(c.execute("SELECT ?", {}), db::DbError);
}

// The kept statements are found by a hash of a sample of their text: two texts alike in every
// sampled character still run as themselves, each time, in any order.
TEST(Connection, StatementsAlikeWhereTheHashLooksRunAsTheirOwnText) {
  test::TempProgramDir dir(false);
  auto c = connect_db();
  const QString padding(80, QLatin1Char('x'));
  const QString one = QStringLiteral(" SELECT 1 AS v, '%1' AS pad").arg(padding);
  const QString two = QStringLiteral(" SELECT 2 AS v, '%1' AS pad").arg(padding);
  ASSERT_EQ(db::StatementHash{}(one), db::StatementHash{}(two));
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(c.scalar(one).toInt(), 1);
    EXPECT_EQ(c.scalar(two).toInt(), 2);
    EXPECT_EQ(c.scalar(one).toInt(), 1);
  }
}

// Texts are bound as the bytes QString::toUtf8 makes of them, several in one run side by side,
// an empty one as an empty text and never as NULL.
TEST(Connection, TextsAreBoundAsTheirUtf8) {
  test::TempProgramDir dir(false);
  auto c = connect_db();
  const QChar high(0xD83D), low(0xDE00);
  const QList<QString> texts = {
      QString(),
      QString(""),
      QStringLiteral("abc"),
      QStringLiteral("قهوة بالحليب"),
      QString(high) + low,                 // a pair: one character
      QStringLiteral("x") + high,          // a lone first half at the end
      QString(low) + QStringLiteral("y"),  // a lone second half first
      QStringLiteral("a") + high + QStringLiteral("b") + low,
      QString::fromUtf8("a\0b", 3),
      QString(5000, QChar(0x0628)),
  };
  for (const QString& text : texts) {
    // Each text beside two others, so it is written after them in the run's buffer.
    const auto row =
        c.fetch_one("SELECT CAST(? AS BLOB), CAST(? AS BLOB), CAST(? AS BLOB), typeof(?), ?",
                    {QStringLiteral("before"), text, QString(3, high), text, QByteArray("raw")});
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)[0].toByteArray(), "before");
    EXPECT_EQ((*row)[1].toByteArray(), text.toUtf8()) << text.size();
    EXPECT_EQ((*row)[2].toByteArray(), QString(3, high).toUtf8());
    EXPECT_EQ((*row)[3].toString(), "text");
    EXPECT_EQ((*row)[4].toByteArray(), "raw");
  }
  // A value of another type is bound as its text.
  EXPECT_EQ(c.scalar("SELECT ?", {QDate(2026, 12, 28)}).toString(), "2026-12-28");
}

// A value SQLite must make before handing it out (the zeros of a blob, its text) cannot be made
// when memory runs out: each allocation of a read fails in turn, and whatever reads a row sees the
// value or an error, never an empty value in its place.
TEST(Connection, AReadOutOfMemoryThrowsInsteadOfGivingAnEmptyValue) {
  ASSERT_TRUE(test::sqlite_faults_available());
  test::TempProgramDir dir(false);
  auto c = connect_db();
  const QByteArray zeros(100000, '\0');
  using Seen = std::vector<QByteArray>;
  const std::vector<std::pair<const char*, std::function<void(db::Connection&, Seen&)>>> reads = {
      {"a row's values",
       [](db::Connection& conn, Seen& seen) {
         for (const db::Row& row : conn.execute("SELECT zeroblob(100000)"))
           seen.push_back(row[0].toByteArray());
       }},
      {"a row visited as text",
       [](db::Connection& conn, Seen& seen) {
         conn.each_row("SELECT zeroblob(100000)", {}, [&](const db::RowCursor& row) {
           const std::string_view text = row.utf8(0);
           seen.emplace_back(text.data(), qsizetype(text.size()));
         });
       }},
  };
  for (const auto& [what, read] : reads) {
    int thrown = 0;
    for (int n = 1;; ++n) {
      Seen seen;
      test::arm_sqlite_fault(test::SqliteFault::allocation, n);
      try {
        read(c, seen);
      } catch (const db::DbError&) {
        ++thrown;
      }
      const bool reached = test::disarm_sqlite_fault();
      for (const QByteArray& value : seen)
        EXPECT_TRUE(value == zeros) << what << " at allocation " << n << ": " << value.size();
      if (!reached) break;
    }
    EXPECT_GT(thrown, 0) << what;
  }
}

// Whatever form a statement takes, SQLite says whether it writes: one that writes rows opens the
// implicit transaction; schema statements and PRAGMA run on their own, and reads open nothing.
// Inside a read snapshot, which is rolled back, every statement that writes rows, the schema or
// the file's own settings is refused before it runs, and each_row runs only reads.
TEST(Connection, WhatAStatementWritesDecidesItsTransactionAndItsRefusal) {
  struct Case {
    const char* sql;
    bool opens_transaction;
    bool refused_in_snapshot;
  };
  const Case cases[] = {
      {"INSERT INTO t VALUES (1)", true, true},
      {"  update t set v=1", true, true},
      {"-- note\nDELETE FROM t WHERE v = 9", true, true},
      {"/* c */ REPLACE INTO t VALUES (1)", true, true},
      {"WITH n(v) AS (SELECT 5) INSERT INTO t SELECT v FROM n", true, true},
      {"WITH n(v) AS (SELECT 5) UPDATE t SET v = (SELECT v FROM n)", true, true},
      {"DELETE FROM t WHERE v = 9 RETURNING v", true, true},
      {"SELECT 1", false, false},
      {"WITH n(v) AS (SELECT 5) SELECT v FROM n", false, false},
      {"PRAGMA table_info(t)", false, false},
      {"PRAGMA user_version", false, false},
      {"CREATE TABLE x (a)", false, true},
      {"CREATE INDEX t_v ON t (v)", false, true},
      {"CREATE VIEW tv AS SELECT v FROM t", false, true},
      {"ALTER TABLE t ADD COLUMN b", false, true},
      {"DROP TABLE spare", false, true},
      {"PRAGMA user_version = 7", false, true},
  };
  // The rows of t, the schema and the user version, as a new connection reads them.
  const auto stored = [] {
    auto reader = connect_db();
    return (reader.scalar("SELECT COUNT(*) FROM t").toString() + " | " +
            reader.scalar("SELECT group_concat(sql, ';') FROM sqlite_master").toString() + " | " +
            reader.scalar("PRAGMA user_version").toString())
        .toStdString();
  };
  const auto ignore = [](const db::RowCursor&) {};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    test::TempProgramDir dir(false);
    auto conn = connect_db();
    conn.execute("CREATE TABLE t (v INTEGER)");
    conn.execute("CREATE TABLE spare (v INTEGER)");
    const std::string before = stored();
    {
      const db::ReadSnapshot snapshot(conn);
      conn.scalar("SELECT COUNT(*) FROM t");
      if (c.refused_in_snapshot)
        EXPECT_THROW(conn.execute(c.sql), db::DbError);
      else
        EXPECT_NO_THROW(conn.execute(c.sql));
    }
    EXPECT_FALSE(conn.in_transaction());
    EXPECT_EQ(stored(), before);

    if (c.refused_in_snapshot)
      EXPECT_THROW(conn.each_row(c.sql, {}, ignore), db::DbError);
    else
      EXPECT_NO_THROW(conn.each_row(c.sql, {}, ignore));
    EXPECT_FALSE(conn.in_transaction());
    EXPECT_EQ(stored(), before);

    conn.execute(c.sql);
    EXPECT_EQ(conn.in_transaction(), c.opens_transaction);
    conn.rollback();
    // A statement that ran on its own stands without a commit, as start-up's schema changes do.
    const bool ran_alone = !c.opens_transaction && c.refused_in_snapshot;
    EXPECT_EQ(stored() != before, ran_alone);
  }
}

// SQLite itself can end a transaction (a trigger's RAISE(ROLLBACK); out of memory and I/O errors
// roll back like the direct ROLLBACK below): nothing after it may run as if it were still open.
TEST(Connection, ATransactionEndedBySqliteFailsItsCommitAndLaterStatements) {
  const std::pair<const char*, std::function<void(db::Connection&)>> endings[] = {
      {"trigger",
       [](db::Connection& c) {
         EXPECT_THROW(c.execute("INSERT INTO guarded VALUES (1)"), db::DbError);
       }},
      {"engine",
       [](db::Connection& c) { sqlite3_exec(c.handle(), "ROLLBACK", nullptr, nullptr, nullptr); }},
  };
  for (const auto& [name, end_transaction] : endings) {
    test::TempProgramDir dir(false);
    {
      auto c = connect_db();
      c.execute_script(
          "CREATE TABLE t (v INTEGER); CREATE TABLE guarded (v INTEGER);"
          "CREATE TRIGGER g BEFORE INSERT ON guarded BEGIN SELECT RAISE(ROLLBACK, 'no'); END");
    }
    auto c = connect_db();
    c.execute("INSERT INTO t VALUES (1)");
    end_transaction(c);
    EXPECT_THROW(c.execute("INSERT INTO t VALUES (2)"), db::DbError) << name;
    EXPECT_THROW(c.commit(), db::DbError) << name;
    // Once the caller has seen the failure the connection serves the next write.
    c.execute("INSERT INTO t VALUES (3)");
    c.commit();
    auto check = connect_db();
    EXPECT_EQ(check.scalar("SELECT group_concat(v) FROM t").toString(), "3") << name;
  }
}

// A transaction whose end fails (no memory for the ROLLBACK of a read snapshot, or for the
// ROLLBACK TO of a write undone inside the caller's) must take no later statement into it: each
// allocation of a run fails in turn, then the same connection writes once more, and every write
// reported committed is in the file, every other one is not.
TEST(Connection, AWriteReportedDoneIsKeptWhereverATransactionsEndRunsOutOfMemory) {
  ASSERT_TRUE(test::sqlite_faults_available());
  test::TempProgramDir dir(false);
  {
    auto c = connect_db();
    c.execute("CREATE TABLE t (k TEXT PRIMARY KEY)");
  }
  const auto put = [](db::Connection& c, const QString& key) {
    c.execute("INSERT INTO t VALUES (?)", {key});
  };
  // Each run returns the keys it reported committed; an error reports none.
  using Run = std::function<QStringList(db::Connection&, const QString&)>;
  // A write, and inside it one left unfinished in the scope `undone` opens.
  using Undone = std::function<void(db::Connection&, const QString&)>;
  const auto undone_inside = [&](const Undone& undone) -> Run {
    return [=](db::Connection& c, const QString& key) {
      db::WriteTransaction txn(c);
      put(c, key);
      undone(c, key + "-undone");
      txn.commit();
      return QStringList{key};
    };
  };
  const std::pair<const char*, Run> runs[] = {
      {"a write after a read snapshot",
       [&](db::Connection& c, const QString& key) {
         {
           const db::ReadSnapshot snapshot(c);
           c.scalar("SELECT COUNT(*) FROM t");
         }
         db::WriteTransaction txn(c);
         put(c, key);
         txn.commit();
         return QStringList{key};
       }},
      {"a nested write undone", undone_inside([&](db::Connection& c, const QString& key) {
         const db::WriteTransaction inner(c);
         put(c, key);
       })},
      {"a savepoint undone", undone_inside([&](db::Connection& c, const QString& key) {
         const db::Savepoint one(c, "one");
         put(c, key);
       })},
  };
  int closed = 0;
  for (const auto& [what, run] : runs) {
    for (int n = 1;; ++n) {
      const QString key = QStringLiteral("%1-%2").arg(QString::fromLatin1(what)).arg(n);
      QStringList done;
      bool reached = false;
      {
        // A new connection each time: its statements are prepared under the fault too.
        auto c = db::Connection::open(db_path());
        test::arm_sqlite_fault(test::SqliteFault::allocation, n);
        try {
          done = run(c, key);
        } catch (const db::DbError&) {
        }
        reached = test::disarm_sqlite_fault();
        if (!c.handle()) ++closed;
        try {
          db::WriteTransaction txn(c);
          put(c, key + "-later");
          txn.commit();
          done << key + "-later";
        } catch (const db::DbError&) {
        }
      }
      auto check = connect_db();
      QStringList stored;
      for (const db::Row& row :
           check.execute("SELECT k FROM t WHERE substr(k, 1, length(?)) = ? ORDER BY k",
                         {key + "-", key + "-"}))
        stored << row.text(0);
      if (check.fetch_one("SELECT 1 FROM t WHERE k = ?", {key})) stored.prepend(key);
      EXPECT_EQ(stored, done) << what << " at allocation " << n;
      if (!reached) break;
    }
  }
  // The sweep met a read snapshot that could not end.
  EXPECT_GT(closed, 0);
}

TEST(Connection, CommitWithNothingBegunOrAfterRollbackIsQuiet) {
  test::TempProgramDir dir(false);
  auto c = connect_db();
  c.execute("CREATE TABLE t (v INTEGER)");
  EXPECT_NO_THROW(c.commit());
  c.execute("INSERT INTO t VALUES (1)");
  c.rollback();
  EXPECT_NO_THROW(c.commit());
  c.execute("BEGIN IMMEDIATE");
  c.execute("SAVEPOINT s");
  c.execute("INSERT INTO t VALUES (2)");
  c.execute("ROLLBACK TO s");
  c.execute("RELEASE s");
  EXPECT_TRUE(c.in_transaction());
  c.execute("COMMIT");
  EXPECT_NO_THROW(c.commit());
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM t").toInt(), 0);
}

// A report's reads see one state: what another connection commits between them shows only once
// the snapshot ends, and a snapshot inside the caller's transaction leaves it open.
TEST(ReadSnapshot, ReadsBetweenCommitsOfOthersSeeOneState) {
  test::TempProgramDir dir(false);
  auto reader = connect_db();
  reader.execute("CREATE TABLE t (v INTEGER)");
  reader.execute("INSERT INTO t VALUES (1)");
  reader.commit();
  auto writer = connect_db();
  const auto count = [&] { return reader.scalar("SELECT COUNT(*) FROM t").toInt(); };
  {
    db::ReadSnapshot snapshot(reader);
    EXPECT_EQ(count(), 1);
    writer.execute("INSERT INTO t VALUES (2)");
    writer.commit();
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(reader.scalar("SELECT SUM(v) FROM t").toInt(), 1);
  }
  EXPECT_FALSE(reader.in_transaction());
  EXPECT_EQ(count(), 2);

  reader.execute("INSERT INTO t VALUES (3)");
  {
    db::ReadSnapshot inside(reader);
    EXPECT_EQ(count(), 3);
  }
  EXPECT_TRUE(reader.in_transaction());
  reader.commit();
  EXPECT_EQ(writer.scalar("SELECT COUNT(*) FROM t").toInt(), 3);
}

// A write inside a read snapshot would be rolled back with it: each way of writing is refused
// there, and the connection writes once the snapshot has ended.
TEST(ReadSnapshot, AWriteInsideItIsRefused) {
  test::TempProgramDir dir(false);
  auto c = connect_db();
  c.execute("CREATE TABLE t (v INTEGER)");
  const std::pair<const char*, std::function<void(db::Connection&)>> writes[] = {
      {"a write transaction",
       [](db::Connection& conn) {
         db::WriteTransaction txn(conn);
         conn.execute("INSERT INTO t VALUES (1)");
         txn.commit();
       }},
      {"a statement", [](db::Connection& conn) { conn.execute("INSERT INTO t VALUES (1)"); }},
      {"a savepoint",
       [](db::Connection& conn) {
         db::Savepoint one(conn, "one");
         conn.execute("INSERT INTO t VALUES (1)");
         one.release();
       }},
  };
  for (const auto& [what, write] : writes) {
    {
      const db::ReadSnapshot snapshot(c);
      c.scalar("SELECT COUNT(*) FROM t");
      EXPECT_THROW(write(c), db::DbError) << what;
    }
    EXPECT_FALSE(c.in_transaction()) << what;
  }
  db::WriteTransaction txn(c);
  c.execute("INSERT INTO t VALUES (2)");
  txn.commit();
  EXPECT_EQ(connect_db().scalar("SELECT group_concat(v) FROM t").toString(), "2");
}

TEST(Connection, SecondWriterWaitsForTheFirstThenSucceeds) {
  test::TempProgramDir dir(false);
  {
    auto c = connect_db();
    c.execute("CREATE TABLE t (v INTEGER)");
  }
  std::atomic<bool> first_holds{false};
  std::atomic<bool> second_done{false};
  std::thread first([&] {
    auto c = connect_db();
    c.execute("INSERT INTO t VALUES (1)");
    first_holds = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_FALSE(second_done.load());
    c.commit();
  });
  while (!first_holds) std::this_thread::yield();
  std::thread second([&] {
    auto c = connect_db();
    c.execute("INSERT INTO t VALUES (2)");
    c.commit();
    second_done = true;
  });
  first.join();
  second.join();
  auto c = connect_db();
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM t").toLongLong(), 2);
}

TEST(Settings, ReadsAndDefaults) {
  test::TempProgramDir dir(false);
  EXPECT_EQ(get_setting("store_name", "x"), "x");  // no settings table yet
  EXPECT_EQ(get_setting("store_name"), "");
  EXPECT_EQ(get_appearance_mode(), "light");
  {
    auto c = connect_db();
    c.execute("CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT)");
    c.execute(
        "INSERT INTO settings VALUES ('empty', ''), ('null', NULL), ('zero', '0'), "
        "('space', ' '), ('appearance_mode', 'Dark')");
    c.commit();
  }
  const std::pair<const char*, const char*> cases[] = {
      {"empty", "d"}, {"null", "d"}, {"zero", "0"}, {"space", " "}, {"missing", "d"}};
  for (const auto& [key, want] : cases) EXPECT_EQ(get_setting(key, "d"), want) << key;
  EXPECT_EQ(get_appearance_mode(), "light");
  for (const char* mode : {"dark", "light", "night"}) {
    auto c = connect_db();
    c.execute("UPDATE settings SET value=? WHERE key='appearance_mode'", {mode});
    c.commit();
    EXPECT_EQ(get_appearance_mode(), QString(mode) == "night" ? "light" : mode);
  }
}

}  // namespace
}  // namespace pos

namespace pos {
namespace {

TEST(Settings, ReadsSeeLaterCommitsAndAReplacedFile) {
  test::TempProgramDir dir(false);
  auto write = [](const char* value) {
    auto c = connect_db();
    c.execute("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT)");
    c.execute("INSERT OR REPLACE INTO settings VALUES ('k', ?)", {value});
    c.commit();
  };
  write("one");
  EXPECT_EQ(get_setting("k"), "one");
  write("two");
  EXPECT_EQ(get_setting("k"), "two");
  // A restore puts another file in place of the database.
  const QString copy = dir.file("copy.db");
  {
    auto c = connect_db();
    c.execute("VACUUM INTO ?", {copy});
  }
  write("three");
  EXPECT_EQ(get_setting("k"), "three");
  ASSERT_TRUE(QFile::remove(dir.file("pos_system.db")));
  QFile::remove(dir.file("pos_system.db-wal"));
  QFile::remove(dir.file("pos_system.db-shm"));
  ASSERT_TRUE(QFile::rename(copy, dir.file("pos_system.db")));
  EXPECT_EQ(get_setting("k"), "two");
}

}  // namespace
}  // namespace pos

namespace pos {
namespace {

TEST(Connection, AKeptConnectionComesBackCleanAndFollowsTheFile) {
  test::TempProgramDir dir(false);
  {
    auto c = connect_db();
    c.execute("CREATE TABLE t (v INTEGER)");
    c.execute("INSERT INTO t VALUES (1)");
  }  // handed back with its write undone
  {
    auto c = connect_db();
    EXPECT_FALSE(c.in_transaction());
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM t").toLongLong(), 0);
    // Two at once on one thread: both usable, one write waits for none.
    auto d = connect_db();
    d.execute("INSERT INTO t VALUES (2)");
    d.commit();
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM t").toLongLong(), 1);
  }
  // The file is replaced by another one: no connection to the old file is handed out.
  ASSERT_TRUE(QFile::remove(dir.file("pos_system.db")));
  QFile::remove(dir.file("pos_system.db-wal"));
  QFile::remove(dir.file("pos_system.db-shm"));
  {
    auto c = connect_db();
    EXPECT_FALSE(c.table_exists("t"));
  }
  drop_cached_connections();
  auto c = connect_db();
  EXPECT_FALSE(c.table_exists("t"));
}

TEST(Connection, MoreConnectionsClosedThanAThreadKeepsAreFreedWhole) {
  test::TempProgramDir dir(false);
  connect_db().execute_script("CREATE TABLE t (v INTEGER)");
  // Each round opens more connections than are kept, each with a statement of its own, and
  // closes them all; those not kept must take their statements with them.
  const auto round = [] {
    std::vector<db::Connection> open;
    for (int i = 0; i < 12; ++i) {
      open.push_back(connect_db());
      open.back().scalar(QString("SELECT COUNT(*) + %1 FROM t").arg(i));
    }
  };
  round();
  const sqlite3_int64 after_one = sqlite3_memory_used();
  for (int i = 0; i < 20; ++i) round();
  EXPECT_LT(sqlite3_memory_used() - after_one, 256 * 1024);
}

}  // namespace
}  // namespace pos
