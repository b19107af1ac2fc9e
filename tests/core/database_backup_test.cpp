// Whole-database backup, check and restore: a backup is one consistent snapshot while others
// write; a restore replaces everything or nothing and never takes a file it has not checked.
#include "core/database_backup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <functional>
#include <future>
#include <thread>

#include "core/background_writers.h"
#include "core/db.h"
#include "core/product_search.h"
#include "core/schema.h"
#include "core/translator.h"
#include "support/database_file.h"
#include "support/language_guard.h"
#include "support/temp_program_dir.h"
#include "support/test_clock.h"

namespace pos {
namespace {

using test::file_integrity;
using test::TempProgramDir;

// Held as a local in tests that compare English error texts. The destructor sets Arabic, whatever
// language was set before, also when a failed ASSERT leaves the test early.
struct English {
  English() { translator().set_language("en"); }
  ~English() { translator().set_language("ar"); }
};

// The barcode is the prefix with a number from 0, the name is the bare prefix: add_products("p",
// 3) gives p0, p1 and p2, all named "p". Tests count by that name, and use a new prefix for a
// second batch in the same store.
void add_products(const QString& prefix, int n) {
  auto conn = connect_db();
  for (int i = 0; i < n; ++i) {
    conn.execute("INSERT INTO products (barcode, name) VALUES (?, ?)",
                 {prefix + QString::number(i), prefix});
  }
  conn.commit();
}

// Everything a database holds, read through SQLite: schema, then every row of every table.
QString content_of(sqlite3* db) {
  QStringList out;
  sqlite3_stmt* tables = nullptr;
  // sqlite_master also lists sqlite_sequence once it exists, so the id counters are part of the
  // text. Two databases with the same rows but other counters therefore compare as different.
  sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_master ORDER BY name", -1, &tables, nullptr);
  QStringList names;
  while (sqlite3_step(tables) == SQLITE_ROW) {
    const QString name =
        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(tables, 0)));
    // SQLite keeps no sql text for the indexes it makes itself. The null pointer becomes an empty
    // string here.
    out << name << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(tables, 1)));
    names << name;
  }
  sqlite3_finalize(tables);
  for (const QString& name : names) {
    sqlite3_stmt* rows = nullptr;
    const QByteArray sql = "SELECT * FROM \"" + name.toUtf8() + "\" ORDER BY rowid";
    // Names of indexes are in the list too, and selecting from one fails to prepare, as does ORDER
    // BY rowid on a table without rowids. Those are passed over; after a failed prepare there is
    // no statement to finalize.
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &rows, nullptr) != SQLITE_OK) continue;
    while (sqlite3_step(rows) == SQLITE_ROW) {
      QStringList cells;
      for (int c = 0; c < sqlite3_column_count(rows); ++c) {
        const auto* t = sqlite3_column_text(rows, c);
        cells << (t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : "NULL");
      }
      out << cells.join('|');
    }
    sqlite3_finalize(rows);
  }
  return out.join('\n');
}

// Goes through a connection of the program, so committed rows that are still in the write-ahead
// log are included. Reading the bytes of the main file would miss them.
QString live_content() {
  auto conn = connect_db();
  return content_of(conn.handle());
}

// Opened read-only, so looking at a file neither creates a missing one nor changes it. The text
// can be compared directly with live_content, as both come from content_of.
QString file_content(const QString& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  const QString c = content_of(db);
  sqlite3_close(db);
  return c;
}

// Opening for writing cuts an existing file to nothing first. The ASSERT leaves only this helper;
// the calling test is marked as failed but goes on.
void write_bytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// A missing file reads as empty bytes. The restore test relies on this when it compares a journal
// that most bad files do not have.
QByteArray read_bytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// A file that is a backup of this program, made from the live database of the moment.
QString make_backup(const TempProgramDir& dir, const QString& name) {
  // The result is checked with EXPECT, so the path comes back even if the backup failed, and the
  // test then fails at its own checks as well. An existing file of that name is replaced.
  const QString path = dir.file(name);
  const auto r = backup_database(path);
  EXPECT_TRUE(r.ok) << r.error.toStdString();
  return path;
}

// Folders are listed along with files, and the order is by name, so two lists can be compared as
// they are to find anything left behind.
QStringList files_in(const TempProgramDir& dir) {
  return QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// ---------------------------------------------------------------- backup

TEST(DatabaseBackup, IsOneSnapshotWhileAWriterGoesOnCommitting) {
  TempProgramDir dir;
  add_products("seed", 200);
  std::atomic<int> committed{0};
  std::atomic<bool> stop{false};
  // The writer uses its own connection and commits after each row, so the backup has to cope with
  // a database that changes while it is copied.
  std::thread writer([&] {
    auto conn = connect_db();
    for (int i = 0; !stop; ++i) {
      conn.execute("INSERT INTO products (barcode, name) VALUES (?, 'w')",
                   {QString("w%1").arg(i, 8, 10, QChar('0'))});
      conn.commit();
      // Set only after the commit, so the number never counts a row that a snapshot could rightly
      // lack.
      committed = i + 1;
    }
  });
  while (committed < 50) std::this_thread::yield();
  // Read before the backup starts: a lower bound for the rows it must hold. The writer may commit
  // more before the snapshot is taken.
  const int before = committed;
  const QString target = dir.file("snap.db");
  const auto r = backup_database(target);
  // The writer is stopped and joined before any ASSERT. A failing ASSERT returns from the test,
  // and destroying a thread that is still joinable ends the whole process.
  stop = true;
  writer.join();
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(file_integrity(target), "ok");

  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(target).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT COUNT(*), MAX(barcode) FROM products WHERE name='w'", -1, &st,
                     nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  const int rows = sqlite3_column_int(st, 0);
  const QString last = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
  sqlite3_finalize(st);
  sqlite3_close(db);
  // Every row committed before the backup began, and no gap after it: one snapshot.
  EXPECT_GE(rows, before);
  // Barcodes are padded to eight digits, so the greatest text is also the last row written. With
  // 73 rows the last must be w00000072; a higher one would mean that an earlier row is missing.
  EXPECT_EQ(last, QString("w%1").arg(rows - 1, 8, 10, QChar('0')));
  // A stand-alone file: no WAL side files beside it.
  EXPECT_FALSE(QFileInfo::exists(target + "-wal"));
  EXPECT_FALSE(QFileInfo::exists(target + ".part"));
}

TEST(DatabaseBackup, ReplacesAnExistingFileOnlyWithAWholeBackup) {
  TempProgramDir dir;
  add_products("p", 3);
  const QString target = dir.file("old.db");
  // The old content is not a database, so the backup cannot be written into it page by page and
  // has to take its place whole.
  write_bytes(target, "an older file");
  ASSERT_TRUE(backup_database(target).ok);
  EXPECT_EQ(file_content(target), live_content());
}

TEST(DatabaseBackup, RefusalsLeaveNoFile) {
  TempProgramDir dir;
  English lang;
  struct Case {
    const char* name;
    QString target;
    QString error_part;
  };
  const QString db = db_path();
  // An empty error_part means that only the presence of a message is checked, not its words.
  const std::vector<Case> cases = {
      {"the live file", db, "own database"},
      {"the live file by another spelling", dir.path() + "/./pos_system.db", "own database"},
      {"its write-ahead log", db + "-wal", "own database"},
      {"a folder that does not exist", dir.file("missing/b.db"), ""},
      {"a folder as the target", dir.path(), ""},
  };
  const QStringList before = files_in(dir);
  const QString content = live_content();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = backup_database(c.target);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    if (!c.error_part.isEmpty()) {
      EXPECT_TRUE(r.error.contains(c.error_part)) << r.error.toStdString();
    }
    // Compared after each case, so a working file left in the folder is pinned on the refusal that
    // left it.
    EXPECT_EQ(files_in(dir), before);
  }
  EXPECT_EQ(live_content(), content);
}

// The argument false makes a folder without a database. Asking for a backup must create neither
// the target nor an empty live database, which opening a missing file with SQLite would do by
// default.
TEST(DatabaseBackup, WithoutADatabaseSaysSoAndCreatesNone) {
  TempProgramDir dir(false);
  English lang;
  const auto r = backup_database(dir.file("b.db"));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "Database not found!");
  EXPECT_TRUE(files_in(dir).isEmpty());
}

// ---------------------------------------------------------------- check and refused restores

struct BadFile {
  const char* name;
  // Writes the bad file at the given path. The folder is passed as well because several cases
  // first make a good backup there, whole.db, and then spoil a copy of it; callers must expect
  // that extra file.
  std::function<void(const TempProgramDir&, const QString&)> make;
  QString error_part;
};

std::vector<BadFile> bad_files() {
  return {
      {"not a database",
       [](const TempProgramDir&, const QString& p) { write_bytes(p, QByteArray(8192, 'x')); },
       "not a database"},
      {"empty", [](const TempProgramDir&, const QString& p) { write_bytes(p, {}); },
       "not a database"},
      {"cut off inside a page",
       [](const TempProgramDir& d, const QString& p) {
         const QByteArray whole = read_bytes(make_backup(d, "whole.db"));
         // Half of a whole number of 4096-byte pages is a multiple of 2048, and 100 more never
         // falls on a page boundary. Forty pages are 163840 bytes, cut here at 82020.
         write_bytes(p, whole.left(whole.size() / 2 + 100));
       },
       "not a database"},
      {"cut off at a page boundary",
       [](const TempProgramDir& d, const QString& p) {
         const QByteArray whole = read_bytes(make_backup(d, "whole.db"));
         // The divisions drop the remainder, so the cut always falls between two pages: 41 pages
         // give 20, or 81920 bytes. Each remaining page is whole, but the file is shorter than its
         // header says.
         write_bytes(p, whole.left(whole.size() / 4096 / 2 * 4096));
       },
       "damaged"},
      {"a damaged page",
       [](const TempProgramDir& d, const QString& p) {
         QByteArray whole = read_bytes(make_backup(d, "whole.db"));
         // Page 2 onward hold tables; scribble over a later b-tree page's header.
         for (int i = 0; i < 64; ++i) whole[whole.size() - 4096 + i] = char(0x0d);
         // Pages count from 1, so this offset starts page 4. A page beginning with 0xff has no
         // valid b-tree type.
         for (int i = 4096 * 3; i < 4096 * 3 + 200; ++i) whole[i] = char(0xff);
         write_bytes(p, whole);
       },
       "damaged"},
      {"a killed backup's working file beside its journal",
       [](const TempProgramDir& d, const QString& p) {
         // What a backup killed in the middle of its write leaves: the file half written and
         // the journal that would undo it.
         const QString whole = make_backup(d, "whole.db");
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(QFile::encodeName(whole).constData(), &db), SQLITE_OK);
         // The small cache makes SQLite write changed pages to the file before the commit. With
         // the 300 products of the calling tests, names of 600 hex digits come to about 180000
         // bytes, far more than two pages hold. The original content of those pages is then only
         // in the rollback journal.
         ASSERT_EQ(sqlite3_exec(db,
                                "PRAGMA journal_mode=DELETE; PRAGMA cache_size=2; BEGIN; "
                                "UPDATE products SET name = hex(randomblob(300))",
                                nullptr, nullptr, nullptr),
                   SQLITE_OK);
         // Both copies are taken while the transaction is still open. After the rollback below,
         // the journal would be gone and the file whole again.
         ASSERT_TRUE(QFile::copy(whole, p));
         ASSERT_TRUE(QFile::copy(whole + "-journal", p + "-journal"));
         sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       },
       "unfinished backup"},
      {"another program's database",
       [](const TempProgramDir&, const QString& p) {
         sqlite3* db = nullptr;
         sqlite3_open(QFile::encodeName(p).constData(), &db);
         // The settings table is there on purpose: having one table name in common must not be
         // enough, and the message has to name the one that is missing.
         sqlite3_exec(db, "CREATE TABLE settings (key TEXT, value TEXT); CREATE TABLE notes(x)",
                      nullptr, nullptr, nullptr);
         sqlite3_close(db);
       },
       "no table products"},
      {"its products table named behind a leading U+FEFF",
       [](const TempProgramDir&, const QString& p) {
         // The table's name starts with a byte order mark, which makes it another name to SQLite.
         // Code that drops the mark while decoding would read it as products and let the file
         // pass.
         sqlite3* db = nullptr;
         sqlite3_open(QFile::encodeName(p).constData(), &db);
         sqlite3_exec(
             db,
             "CREATE TABLE settings (key TEXT, value TEXT); "
             "CREATE TABLE \"\xEF\xBB\xBFproducts\"(x); CREATE TABLE sales_transactions(x)",
             nullptr, nullptr, nullptr);
         sqlite3_close(db);
       },
       "no table products"},
  };
}

// Runs statements on a file with a plain handle.
void run_on(const QString& path, const char* sql) {
  // A plain SQLite handle, so nothing the program does on connecting touches the file.
  // sqlite3_open creates a missing file, which the case of another program's three tables relies
  // on.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// The statement is run on a good backup, so the added object is the only thing the check can
// object to. The refusal must name it, to tell the user what was found.
struct CodeCase {
  const char* name;
  const char* sql;
  const char* named;  // the object the refusal names
};

// Backups of this program carrying code of their own, each as it could be made by hand.
const CodeCase kCodeCases[] = {
    {"a trigger that empties the products on the next sale",
     "CREATE TRIGGER wipe AFTER INSERT ON sales_transactions BEGIN DELETE FROM products; END",
     "wipe"},
    {"a view", "CREATE VIEW price_list AS SELECT name, price FROM products", "price_list"},
    {"a virtual table", "CREATE VIRTUAL TABLE notes USING fts5(body)", "notes"},
    {"the index's own trigger name with another body",
     "DROP TRIGGER products_search_delete; CREATE TRIGGER products_search_delete AFTER DELETE ON "
     "products BEGIN DELETE FROM customers; END",
     "products_search_delete"},
};

TEST(DatabaseCheck, RefusesCodeTheProgramDoesNotCreateAndNamesIt) {
  TempProgramDir dir;
  English lang;
  add_products("p", 3);
  for (const CodeCase& c : kCodeCases) {
    SCOPED_TRACE(c.name);
    // A new backup for each case, removed at the end of the round, so that the code of one case is
    // not what gets the next one refused.
    const QString path = make_backup(dir, "code.db");
    run_on(path, c.sql);
    const auto r = check_database_file(path);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("program code")) << r.error.toStdString();
    // In the last case the name is one that the program uses itself, so looking at names alone
    // would pass it. Only comparing the trigger's body finds it out.
    EXPECT_TRUE(r.error.contains(c.named)) << r.error.toStdString();
    QFile::remove(path);
  }
}

// The check has to know more than the present text of the index triggers: backups made with the
// earlier update trigger are still around to be restored. Narrowing it to the current text would
// refuse them.
TEST(DatabaseCheck, PassesTheSearchIndexOfThisProgramAndOfItsEarlierVersion) {
  TempProgramDir dir;
  add_products("p", 3);
  const QString path = make_backup(dir, "b.db");
  ASSERT_TRUE(check_database_file(path).ok);
  // The first index changed on every change of a searched column.
  run_on(path,
         "DROP TRIGGER products_search_update; "
         "CREATE TRIGGER IF NOT EXISTS products_search_update "
         "AFTER UPDATE OF name, barcode, name_en, name_fr ON products BEGIN "
         "DELETE FROM product_search WHERE rowid IN "
         "(SELECT doc FROM product_search_keys WHERE barcode IN (old.barcode, new.barcode)); "
         "DELETE FROM product_search_keys WHERE barcode IN (old.barcode, new.barcode); "
         "INSERT INTO product_search_keys (barcode) VALUES (new.barcode); "
         "INSERT INTO product_search (rowid, name, barcode, name_en, name_fr) "
         "VALUES (last_insert_rowid(), new.name, new.barcode, new.name_en, new.name_fr); "
         "END");
  const auto r = check_database_file(path);
  EXPECT_TRUE(r.ok) << r.error.toStdString();
}

TEST(DatabaseCheck, TheProgramsOwnFileWithCodeOfItsOwnIsRefusedAtStart) {
  TempProgramDir dir;
  English lang;
  add_products("p", 3);
  EXPECT_TRUE(check_program_database().ok);
  {
    // The trigger is put into the live file itself, through the program's own connection. The same
    // file passed just before, so the refusal is due to the trigger.
    auto conn = connect_db();
    conn.execute(
        "CREATE TRIGGER wipe AFTER INSERT ON sales_transactions BEGIN DELETE FROM products; END");
  }
  const auto r = check_program_database();
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.error.contains("wipe")) << r.error.toStdString();
  // The message carries the path in the platform's spelling, so the user can find the file that
  // keeps the program from starting.
  EXPECT_TRUE(r.error.contains(QDir::toNativeSeparators(db_path()))) << r.error.toStdString();
}

// On a first start there is no file yet. Treating that as a failure would keep the program from
// ever creating one.
TEST(DatabaseCheck, AMissingProgramFilePassesForTheStartToMakeIt) {
  TempProgramDir dir(false);
  EXPECT_TRUE(check_program_database().ok);
}

TEST(DatabaseCheck, RefusesEveryBadFileAndPassesABackup) {
  TempProgramDir dir;
  English lang;
  // Several bad files need a database of many pages: the cuts must fall behind the header, the
  // damaged page 4 must exist, and the open transaction must outgrow its cache.
  add_products("p", 300);
  for (const BadFile& b : bad_files()) {
    SCOPED_TRACE(b.name);
    const QString path = dir.file("bad.db");
    QFile::remove(path);
    // A journal left from the case before would lie beside the next file under the matching name,
    // and SQLite could take it as belonging to that file.
    QFile::remove(path + "-journal");
    b.make(dir, path);
    const auto r = check_database_file(path);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(b.error_part)) << r.error.toStdString();
  }
  EXPECT_TRUE(check_database_file(make_backup(dir, "good.db")).ok);
  // The live file is whole, and is refused all the same: it cannot serve as a file to restore
  // from.
  EXPECT_FALSE(check_database_file(db_path()).ok);
  EXPECT_FALSE(check_database_file(dir.file("nothing.db")).ok);
}

TEST(DatabaseRestore, RefusedFilesLeaveTheLiveDatabaseAndWritersAlone) {
  TempProgramDir dir;
  English lang;
  add_products("p", 300);
  int pauses = 0;
  // The pause callback only counts. It refers to a local variable, so the writer has to be
  // unregistered before the test ends.
  const int writer = register_background_writer({[&] { ++pauses; }, [] {}});
  std::vector<BadFile> cases = bad_files();
  cases.push_back(
      {"the live file itself", [](const TempProgramDir&, const QString&) {}, "onto itself"});
  for (const BadFile& b : cases) {
    SCOPED_TRACE(b.name);
    QString path = dir.file("bad.db");
    QFile::remove(path);
    QFile::remove(path + "-journal");
    b.make(dir, path);
    // The list entry for the live file writes nothing; its path is put in here, because the loop
    // prepares each case under the name bad.db.
    if (QString(b.name) == "the live file itself") path = db_path();
    const QString content = live_content();
    // Listed after the bad file was made, because making it may leave whole.db in the folder.
    // Listed earlier, that file would look like a leftover of the restore.
    const QStringList files = files_in(dir);
    const QByteArray source = read_bytes(dir.file("bad.db"));
    const QByteArray journal = read_bytes(dir.file("bad.db-journal"));
    const auto r = restore_database(path);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(b.error_part)) << r.error.toStdString();
    EXPECT_EQ(live_content(), content);
    EXPECT_EQ(files_in(dir), files) << "no copy or safety file left behind";
    EXPECT_EQ(read_bytes(dir.file("bad.db")), source) << "the chosen file is left as it was";
    // Opening a half-written file with SQLite in the normal way would play its journal back and
    // delete it. Unchanged bytes in both files show that the check looked without repairing.
    EXPECT_EQ(read_bytes(dir.file("bad.db-journal")), journal);
  }
  EXPECT_EQ(pauses, 0) << "a refused file never stops the writers";
  unregister_background_writer(writer);
}

TEST(DatabaseRestore, AFileCarryingCodeIsRefusedAndTheNextSaleKeepsTheProducts) {
  TempProgramDir dir;
  English lang;
  add_products("p", 3);
  const QString path = make_backup(dir, "code.db");
  run_on(path, kCodeCases[0].sql);
  const auto r = restore_database(path);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.error.contains("wipe")) << r.error.toStdString();
  auto conn = connect_db();
  // Had the file been taken, its trigger would empty the products on this insert. The count of 3
  // below shows the effect a user would notice, beyond the refusal message.
  conn.execute("INSERT INTO sales_transactions (customer_name) VALUES ('x')");
  conn.commit();
  EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM products").toInt(), 3);
}

// A pipe with no writer, a socket, a device or a folder chosen as the source: refused before
// anything opens it, so the restore never waits on it.
TEST(DatabaseRestore, RefusesWhatIsNotARegularFileWithoutOpeningIt) {
  TempProgramDir dir;
  English lang;
  const QString fifo = dir.file("pipe.db");
  // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody does
  // here. Calling open and looking at the type afterwards would already be too late.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString socket_path = dir.file("socket.db");
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, QFile::encodeName(socket_path).constData(),
               sizeof(address.sun_path) - 1);
  // Binding is what creates the socket's entry in the folder. Listening is not needed, as the
  // source must be refused by its type.
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.db"));
  const QString content = live_content();
  for (const QString& source : {fifo, socket_path, QString("/dev/zero"), dir.file("folder.db")}) {
    SCOPED_TRACE(source.toStdString());
    for (const auto& step :
         {std::function<DatabaseFileResult()>([&] { return check_database_file(source); }),
          std::function<DatabaseFileResult()>([&] { return restore_database(source); })}) {
      std::promise<DatabaseFileResult> done;
      auto result = done.get_future();
      // The call runs in its own thread because a blocked call cannot be given up from within. The
      // promise lets the test wait five seconds and then still act to free the thread.
      std::thread worker([&] { done.set_value(step()); });
      const bool returned = result.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
      if (!returned) {
        // Lets a reader stuck in the pipe go: a writer comes and leaves.
        const int w = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        // A non-blocking open for writing gives -1 when nobody reads the pipe, so there may be
        // nothing to close. If a reader is stuck there, the close gives it the end of the file.
        if (w >= 0) ::close(w);
      }
      // Joined before the ASSERT, which may leave the test: a thread that is still joinable when
      // it is destroyed ends the process.
      worker.join();
      ASSERT_TRUE(returned) << "it waited on the source";
      const DatabaseFileResult r = result.get();
      EXPECT_FALSE(r.ok);
      EXPECT_EQ(r.error, "The file is not a regular file (a folder, a device or a pipe).");
    }
  }
  ::close(sock);
  EXPECT_EQ(live_content(), content);
}

// ---------------------------------------------------------------- good restores

TEST(DatabaseRestore, ReplacesTheContentAndKeepsASafetyCopyAndThisComputersDeviceId) {
  TempProgramDir dir;
  // The safety copy is named after the time of the restore. Fixing the clock to 2026-01-15
  // 09:30:05 makes the name end in 20260115_093005, which is looked for below.
  test::TestClock clock(QDateTime(QDate(2026, 1, 15), QTime(9, 30, 5)));
  add_products("old", 5);
  // Set before the backup, so the file carries a foreign device id. The live id is changed
  // afterwards, and the restore must keep that later one.
  set_setting("device_id", "other-computer");
  const QString backup = make_backup(dir, "b.db");
  {
    auto conn = connect_db();
    conn.execute("DELETE FROM products");
    conn.execute("INSERT INTO products (barcode, name) VALUES ('n1', 'new')");
    conn.commit();
  }
  set_setting("device_id", "this-computer");
  const QString before = live_content();

  QStringList seen;
  QString content_at_pause;
  const int writer = register_background_writer({[&] {
                                                   seen << "pause";
                                                   // Read inside the pause callback, to show that the
                                                   // live content is still untouched when the writers
                                                   // are told to stop. A swap begun before that could
                                                   // collide with a writer.
                                                   content_at_pause = live_content();
                                                 },
                                                 [&] { seen << "resume"; }});
  const auto r = restore_database(backup);
  unregister_background_writer(writer);
  ASSERT_TRUE(r.ok) << r.error.toStdString();

  EXPECT_EQ(seen, QStringList{"pause"}) << "paused for the swap, not resumed: the program ends";
  EXPECT_EQ(content_at_pause, before);
  EXPECT_EQ(get_setting("device_id"), "this-computer");
  auto conn = connect_db();
  EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM products WHERE name='old'").toInt(), 5);
  EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM products WHERE name='new'").toInt(), 0);
  // The backup is a stand-alone file, so write-ahead logging must be in force again on the
  // restored database.
  EXPECT_EQ(conn.scalar("PRAGMA journal_mode").toString(), "wal");
  const QString safety = dir.file("pos_system.db.before_restore_20260115_093005");
  // The safety copy holds everything from just before the restore, the device id included, so it
  // can itself serve as the way back.
  EXPECT_EQ(file_content(safety), before);
  EXPECT_EQ(file_integrity(safety), "ok");
  EXPECT_FALSE(QFileInfo::exists(dir.file("pos_system.db.restoring")));
}

// The service knows a record by the device and its id: an id handed out after the backup was
// made must never be handed out again once the backup is back, and a counter never goes down.
TEST(DatabaseRestore, IdsHandedOutSinceTheBackupAreNotHandedOutAgain) {
  TempProgramDir dir;
  const auto insert = [](const char* sql, int times) {
    auto conn = connect_db();
    for (int i = 0; i < times; ++i) conn.execute(sql);
    conn.commit();
  };
  // The backup is made with two payments and three suppliers, so its counters stand at 2 and 3; no
  // wage employee has been added yet.
  insert("INSERT INTO customer_payments (customer_id, amount) VALUES (1, 5)", 2);
  insert("INSERT INTO suppliers (name) VALUES (hex(randomblob(8)))", 3);
  const QString backup = make_backup(dir, "b.db");
  // Since: more payments, the first wage employees, and a suppliers' counter somehow lower.
  insert("INSERT INTO customer_payments (customer_id, amount) VALUES (1, 7)", 3);
  insert("INSERT INTO wage_employees (name) VALUES ('w')", 2);
  {
    auto conn = connect_db();
    // With the rows gone, the highest payment id used, 5, is known only to the counter in
    // sqlite_sequence. A restore that looked at the greatest id in the table would miss it.
    conn.execute("DELETE FROM customer_payments");
    // Puts the live counter below the backup's 3, so that copying the live value blindly would
    // show: the next supplier would get an id already taken.
    conn.execute("UPDATE sqlite_sequence SET seq = 1 WHERE name = 'suppliers'");
    conn.commit();
  }
  ASSERT_TRUE(restore_database(backup).ok);
  drop_cached_connections();
  auto conn = connect_db();
  EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM customer_payments").toInt(), 2);
  conn.execute("INSERT INTO customer_payments (customer_id, amount) VALUES (1, 9)");
  // For each table the higher counter wins: payments had 2 in the backup and 5 live, so 6 comes
  // next. Wage employees had 2 live, giving 3; suppliers had 3 in the backup against 1 live,
  // giving 4.
  EXPECT_EQ(conn.last_insert_rowid(), 6);
  conn.execute("INSERT INTO wage_employees (name) VALUES ('w')");
  EXPECT_EQ(conn.last_insert_rowid(), 3);
  conn.execute("INSERT INTO suppliers (name) VALUES ('new')");
  EXPECT_EQ(conn.last_insert_rowid(), 4);
  conn.commit();
}

TEST(DatabaseRestore, AFileFromAComputerWithoutADeviceIdGivesNoneAway) {
  TempProgramDir dir;
  set_setting("device_id", "other-computer");
  const QString backup = make_backup(dir, "b.db");
  {
    auto conn = connect_db();
    conn.execute("DELETE FROM settings WHERE key='device_id'");
    conn.commit();
  }
  ASSERT_TRUE(restore_database(backup).ok);
  // With no id of its own to put back, the restore must remove the one in the file. Otherwise two
  // computers would go by the same identity.
  EXPECT_FALSE(stored_setting("device_id").has_value());
}

TEST(DatabaseRestore, TakesAFileOfAnotherPageSize) {
  TempProgramDir dir;
  add_products("big", 50);
  const QString backup = make_backup(dir, "b.db");
  {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(backup).constData(), &db);
    // Setting page_size changes nothing in an existing database by itself; the VACUUM rewrites the
    // file with the new size.
    sqlite3_exec(db, "PRAGMA page_size=16384; VACUUM;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  add_products("later", 5);
  const auto r = restore_database(backup);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  auto conn = connect_db();
  // The live database keeps its 4096-byte pages and takes only the content. The five later
  // products are gone, which leaves the 50 of the backup.
  EXPECT_EQ(conn.scalar("PRAGMA page_size").toInt(), 4096);
  EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM products").toInt(), 50);
  EXPECT_EQ(conn.scalar("PRAGMA integrity_check").toString(), "ok");
}

TEST(DatabaseRestore, AFailedSafetyCopyChangesNothingAndResumesTheWriters) {
  TempProgramDir dir;
  test::TestClock clock(QDateTime(QDate(2026, 1, 15), QTime(9, 30, 5)));
  add_products("old", 5);
  const QString backup = make_backup(dir, "b.db");
  // Makes the live content differ from the backup, so a swap that went ahead in spite of the
  // failure would show in the comparison below.
  add_products("new", 2);
  // The safety copy cannot be written: its working file's name is taken by a folder.
  ASSERT_TRUE(QDir(dir.path()).mkdir("pos_system.db.before_restore_20260115_093005.part"));
  const QString before = live_content();
  QStringList seen;
  const int writer =
      register_background_writer({[&] { seen << "pause"; }, [&] { seen << "resume"; }});
  const auto r = restore_database(backup);
  unregister_background_writer(writer);
  EXPECT_FALSE(r.ok);
  // The failure comes after the writers have stopped, so here they must be started again: the
  // program goes on running with its old database, unlike after a good restore.
  EXPECT_EQ(seen, (QStringList{"pause", "resume"}));
  EXPECT_EQ(live_content(), before);
  // The checked copy that was waiting to be swapped in must be removed on this way out too.
  EXPECT_FALSE(QFileInfo::exists(dir.file("pos_system.db.restoring")));
}

// ---------------------------------------------------------------- only this program's files

QStringList columns_of(const QString& table) {
  auto conn = connect_db();
  return conn.table_columns(table);
}

// Files that hold the three tables the first look asks for, but are not this program's database
// or not one it can read: each is refused before the writers stop, and the live file stays.
TEST(DatabaseRestore, TakesOnlyThisProgramsDatabaseAtALayoutItCanBringForward) {
  TempProgramDir dir;
  English lang;
  add_products("p", 5);
  struct Case {
    const char* name;
    std::function<void(const QString&)> make;
    QString error_part;
  };
  const std::vector<Case> cases = {
      {"another program's file with the same three table names",
       [](const QString& p) {
         run_on(p,
                "CREATE TABLE settings (key TEXT, value TEXT); CREATE TABLE products (b); "
                "CREATE TABLE sales_transactions (c)");
       },
       "is not a database of this program"},
      {"this program's tables without a column the sales read",
       [&](const QString& p) {
         QFile::copy(make_backup(dir, "whole.db"), p);
         // All three tables are still present, so only a look at the columns can tell that the
         // file does not fit.
         run_on(p, "ALTER TABLE sales_transactions DROP COLUMN items_detail");
       },
       "is not a database of this program"},
      {"a file of a newer version, with a table and a column of its own",
       [&](const QString& p) {
         QFile::copy(make_backup(dir, "whole.db"), p);
         // The version mark must decide here. Everything this program needs is in the file, so a
         // check of tables and columns alone would take it and could lose what the newer version
         // added.
         run_on(p,
                "PRAGMA user_version = 999; CREATE TABLE loyalty_cards (id INTEGER PRIMARY KEY); "
                "ALTER TABLE products ADD COLUMN colour TEXT");
       },
       "made by a newer version of the program (layout 999;"},
  };
  int pauses = 0;
  const int writer = register_background_writer({[&] { ++pauses; }, [] {}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.file("other.db");
    // QFile::copy does not overwrite, so a file left by the case before would stay in place and be
    // judged instead of the new one.
    QFile::remove(path);
    c.make(path);
    // Removed before the folder is listed, so that the list holds only the chosen file and the
    // program's own.
    QFile::remove(dir.file("whole.db"));
    const QString content = live_content();
    const QStringList files = files_in(dir);
    const auto r = restore_database(path);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(c.error_part)) << r.error.toStdString();
    EXPECT_EQ(live_content(), content);
    EXPECT_EQ(files_in(dir), files) << "no copy or safety file left behind";
  }
  EXPECT_EQ(pauses, 0) << "a refused file never stops the writers";
  unregister_background_writer(writer);
}

// A file of an earlier version (no layout mark, tables and columns that came later missing) is
// brought forward on the copy: what is swapped in is already the whole layout.
TEST(DatabaseRestore, BringsAnOlderFileForwardBeforeTheSwap) {
  TempProgramDir dir;
  add_products("old", 4);
  const QString backup = make_backup(dir, "old.db");
  // Undoes the later layout by hand on a current backup: the mark goes back to 0, one column and
  // two tables disappear. The four products stay, to show that bringing the file forward keeps its
  // rows.
  run_on(backup,
         "PRAGMA user_version = 0; ALTER TABLE products DROP COLUMN location; "
         "DROP TABLE wage_transactions; DROP TABLE wage_employees");
  const auto r = restore_database(backup);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  drop_cached_connections();
  auto conn = connect_db();
  // init_db is not called in this test, so the missing parts must have been added by the restore
  // and not by a later start.
  EXPECT_EQ(conn.scalar("PRAGMA user_version").toInt(), kSchemaVersion);
  EXPECT_TRUE(columns_of("products").contains("location"));
  EXPECT_TRUE(columns_of("wage_transactions").contains("remote_id"));
  EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM products WHERE name = 'old'").toInt(), 4);
}

// The search index is derived: a backup whose index is damaged is restored with a whole one, and
// products can be added and renamed afterwards.
TEST(DatabaseRestore, RebuildsADamagedSearchIndexOnTheCopy) {
  TempProgramDir dir;
  add_products("item", 300);
  const QString whole = make_backup(dir, "whole.db");
  struct Case {
    const char* name;
    const char* damage;
  };
  const Case cases[] = {
      {"its record of segments",
       "UPDATE product_search_data SET block = X'00000000FFFFFFFFFFFFFFFF' WHERE id = 10"},
      {"its segments",
       "UPDATE product_search_data SET block = zeroblob(length(block)) WHERE id > 10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString backup = dir.file("damaged.db");
    QFile::remove(backup);
    ASSERT_TRUE(QFile::copy(whole, backup));
    run_on(backup, c.damage);
    // The damage is in what the stored blocks mean, not in how the rows are stored. A restore that
    // relied on this check alone would swap in a broken index.
    ASSERT_EQ(file_integrity(backup), "ok") << "SQLite's own check passes it";
    const auto r = restore_database(backup);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    drop_cached_connections();
    auto conn = connect_db();
    // Changing and adding a product fires the triggers that keep the index up to date, so a broken
    // index would make these ordinary writes fail.
    conn.execute("UPDATE products SET name = 'renamed' WHERE barcode = 'item7'");
    conn.execute("INSERT INTO products (barcode, name) VALUES ('fresh1', 'freshly added')");
    conn.commit();
    EXPECT_EQ(indexed_candidates(conn, *product_search_query("renamed"), 10), 1);
    EXPECT_EQ(indexed_candidates(conn, *product_search_query("freshly"), 10), 1);
    // Every barcode still holds "item", the renamed one too.
    EXPECT_EQ(indexed_candidates(conn, *product_search_query("item"), 1000), 300);
    // Each restore leaves a safety copy whose name goes down to the second. Removing it keeps the
    // next round from meeting the same name.
    for (const QString& f : QDir(dir.path()).entryList({"pos_system.db.before_restore_*"}))
      QFile::remove(dir.file(f));
  }
}

// Every counter of the live file goes on after a restore, also those of tables the backup lacks:
// the older file has no wage tables, and a table made only when first needed is not in it.
TEST(DatabaseRestore, CarriesEveryLiveCounterAlsoOfTablesTheBackupLacks) {
  TempProgramDir dir;
  const QString backup = make_backup(dir, "older.db");
  run_on(backup, "DROP TABLE wage_transactions; DROP TABLE wage_employees");
  {
    auto conn = connect_db();
    // Leaves the live counters at 2 for the employees, 3 for their transactions and 5 for the
    // table made below. The backup has none of the three tables, so the numbers can only come from
    // the live file.
    for (int i = 0; i < 2; ++i) conn.execute("INSERT INTO wage_employees (name) VALUES ('w')");
    for (int i = 0; i < 3; ++i)
      conn.execute("INSERT INTO wage_transactions (employee_id, type, amount) VALUES (1, 'x', 1)");
    conn.execute("CREATE TABLE made_when_needed (id INTEGER PRIMARY KEY AUTOINCREMENT, x)");
    for (int i = 0; i < 5; ++i) conn.execute("INSERT INTO made_when_needed (x) VALUES (1)");
    conn.commit();
  }
  ASSERT_TRUE(restore_database(backup).ok);
  drop_cached_connections();
  // Run as a start of the program would, since setting up the layout again must not put the
  // carried counters back.
  init_db();
  auto conn = connect_db();
  EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM wage_employees").toInt(), 0);
  conn.execute("INSERT INTO wage_employees (name) VALUES ('next')");
  EXPECT_EQ(conn.last_insert_rowid(), 3);
  conn.execute("INSERT INTO wage_transactions (employee_id, type, amount) VALUES (3, 'x', 1)");
  EXPECT_EQ(conn.last_insert_rowid(), 4);
  conn.execute(
      "CREATE TABLE IF NOT EXISTS made_when_needed (id INTEGER PRIMARY KEY "
      "AUTOINCREMENT, x)");
  conn.execute("INSERT INTO made_when_needed (x) VALUES (1)");
  // The table did not come back with the backup and is created anew just above. SQLite goes by the
  // entry for its name in sqlite_sequence, so the carried 5 makes the next id 6 although the table
  // is empty.
  EXPECT_EQ(conn.last_insert_rowid(), 6);
  conn.commit();
}

// SQLite's and the system's words are only the detail: the refusal itself is told in the
// interface language.
TEST(DatabaseRestore, TellsEveryRefusalInTheInterfaceLanguage) {
  TempProgramDir dir;
  add_products("p", 3);
  // lead must be the start of the message and detail may stand anywhere in it, so a refusal that
  // shows only the words of SQLite or of the system fails the test.
  struct Case {
    const char* name;
    std::function<void(const QString&)> make;
    QString lead;    // the French refusal
    QString detail;  // what SQLite or the system said
  };
  const std::vector<Case> cases = {
      {"a link to a file that is gone",
       [&](const QString& p) { ASSERT_TRUE(QFile::link(dir.file("gone.db"), p)); },
       "Le fichier ne peut pas être ouvert (", "No such file or directory"},
      {"settings without their key column",
       [&](const QString& p) {
         QFile::copy(make_backup(dir, "whole.db"), p);
         // The table is still called settings, so the file gets past a look at table names and is
         // refused for its columns.
         run_on(p, "ALTER TABLE settings RENAME COLUMN key TO name");
       },
       "Le fichier n'est pas une base de données de ce programme (", "key"},
      {"a schema entry SQLite cannot read",
       [&](const QString& p) {
         QFile::copy(make_backup(dir, "whole.db"), p);
         // With writable_schema on, SQLite takes any text as a schema entry. The broken one is
         // noticed only when the schema is next read, which is when the restore opens the file.
         run_on(p,
                "PRAGMA writable_schema = ON; INSERT INTO sqlite_master (type, name, tbl_name, "
                "rootpage, sql) VALUES ('table', 'zz', 'zz', 0, 'CREATE TABLE zz(')");
       },
       "Le fichier est endommagé (", "malformed database schema (zz)"},
  };
  const test::LanguageGuard french("fr");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.file("refused.db");
    // For the first case this removes the link itself; its target never existed. The path is then
    // free for the copy that the next case makes.
    QFile::remove(path);
    c.make(path);
    QFile::remove(dir.file("whole.db"));
    const QString content = live_content();
    const auto r = restore_database(path);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.startsWith(c.lead)) << r.error.toStdString();
    EXPECT_TRUE(r.error.contains(c.detail)) << r.error.toStdString();
    EXPECT_EQ(live_content(), content);
  }
}

// ---------------------------------------------------------------- leftovers

TEST(RestoreLeftovers, StartUpRemovesTheProgramsOwnByNameAndNothingElse) {
  TempProgramDir dir;
  add_products("p", 3);
  const QString content = live_content();
  const QStringList leftovers = {
      "pos_system.db.restoring",
      "pos_system.db.restoring-journal",
      "pos_system.db.restoring.part",
      "pos_system.db.restoring.part-journal",
      "pos_system.db.before_restore_20260115_093005.part",
      "pos_system.db.before_restore_20260115_093005.part-journal",
      // SQLite's other side files, of a copy killed while it was open in WAL mode.
      "pos_system.db.restoring-wal",
      "pos_system.db.restoring-shm",
      "pos_system.db.restoring.part-wal",
      "pos_system.db.restoring.part-shm",
      "pos_system.db.before_restore_20260115_093005.part-wal",
      "pos_system.db.before_restore_20260115_093005.part-shm",
  };
  // Near misses of the names above: a stamp that is too short, something after the ending, another
  // database's name, a side file of a finished safety copy. A pattern that matches only part of a
  // name would delete some of these.
  const QStringList kept = {
      "pos_system.db.before_restore_20260115_093005",  // a whole safety copy
      "pos_system.db.restoring.txt",
      "pos_system.db.before_restore_2026.part",
      "pos_system.db.before_restore_20260115_093005.part.old",
      "other.db.restoring",
      "notes.part",
      "pos_autobackup_20260115_093005.db.part",  // the automatic backup's own, elsewhere
      "pos_system.db.before_restore_20260115_093005.part-wal.old",
      "pos_system.db.before_restore_20260115_093005-wal",
  };
  // Each file holds a single letter, so nothing but its name can decide whether it goes.
  for (const QString& name : leftovers + kept) write_bytes(dir.file(name), "x");
  remove_restore_leftovers();
  for (const QString& name : leftovers)
    EXPECT_FALSE(QFileInfo::exists(dir.file(name))) << name.toStdString();
  for (const QString& name : kept)
    EXPECT_TRUE(QFileInfo::exists(dir.file(name))) << name.toStdString();
  EXPECT_EQ(live_content(), content);
}

// ---------------------------------------------------------------- writer pause

TEST(BackgroundWriters, PauseInOrderAndResumeInReverseUnlessKept) {
  QStringList seen;
  const int a = register_background_writer({[&] { seen << "pause a"; }, [&] { seen << "go a"; }});
  const int b = register_background_writer({[&] { seen << "pause b"; }, [&] { seen << "go b"; }});
  { PausedWriters p; }
  // The guard pauses in the order of registration when it is made and resumes in reverse when it
  // goes out of scope, so a writer that builds on an earlier one starts after it has stopped last.
  EXPECT_EQ(seen, (QStringList{"pause a", "pause b", "go b", "go a"}));
  seen.clear();
  {
    PausedWriters p;
    // Has to be called while the guard is alive, since its destructor does the resuming. A good
    // restore needs this, as the program ends afterwards.
    p.keep_paused();
  }
  EXPECT_EQ(seen, (QStringList{"pause a", "pause b"}));
  // The callbacks refer to the local list, so they must be gone before it is. The guard made
  // afterwards finds neither writer and adds nothing.
  unregister_background_writer(a);
  unregister_background_writer(b);
  seen.clear();
  { PausedWriters p; }
  EXPECT_TRUE(seen.isEmpty());
}

}  // namespace
}  // namespace pos
