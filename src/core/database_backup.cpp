#include "core/database_backup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <variant>

#include "core/background_writers.h"
#include "core/clock.h"
#include "core/db.h"
#include "core/product_search.h"
#include "core/schema.h"
#include "core/text.h"
#include "core/translator.h"

namespace pos {

namespace {

DatabaseFileResult failure(const QString& error) { return {false, error}; }

// The files SQLite may make beside a database while it is open, each named after it.
constexpr const char* kSideFiles[] = {"-journal", "-wal", "-shm"};

// Removes `path` and every side file SQLite may have left beside it.
void remove_with_side_files(const QString& path) {
  QFile::remove(path);
  for (const char* side : kSideFiles) QFile::remove(path + QLatin1String(side));
}

// SQLite's words for a file it found damaged, as its reads report them.
bool names_damage(const QString& error) {
  return error == QString::fromUtf8(sqlite3_errstr(SQLITE_CORRUPT)) ||
         error == QString::fromUtf8(sqlite3_errstr(SQLITE_NOTADB)) ||
         error.startsWith(QLatin1String("malformed database schema"));
}

// A plain SQLite handle on a file that is not the live database (a backup, a copy being
// checked): no WAL, no kept connection.
class FileHandle {
 public:
  FileHandle(const QString& path, int flags) {
    const QByteArray p = QFile::encodeName(path);
    rc_ = sqlite3_open_v2(p.constData(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc_ == SQLITE_OK) sqlite3_busy_timeout(db_, 30000);
  }
  ~FileHandle() { close(); }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  bool ok() const { return rc_ == SQLITE_OK; }
  sqlite3* get() const { return db_; }
  QString error() const {
    return QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc_));
  }
  // Runs statements without results; the SQLite message on failure.
  std::optional<QString> exec(const char* sql) {
    char* msg = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &msg) == SQLITE_OK) return std::nullopt;
    QString e = msg ? QString::fromUtf8(msg) : error();
    sqlite3_free(msg);
    return e;
  }
  // One statement with its values bound (whole numbers as such, the rest as texts); the SQLite
  // message on failure.
  std::optional<QString> run(const char* sql, const QVariantList& values) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) return error();
    int rc = SQLITE_OK;
    for (int i = 0; i < values.size() && rc == SQLITE_OK; ++i) {
      const QVariant& v = values[i];
      if (v.typeId() == QMetaType::LongLong) {
        rc = sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
      } else {
        const QByteArray t = v.toString().toUtf8();
        rc = sqlite3_bind_text(stmt, i + 1, t.constData(), static_cast<int>(t.size()),
                               SQLITE_TRANSIENT);
      }
    }
    const bool bound = rc == SQLITE_OK;
    if (bound) rc = sqlite3_step(stmt);
    const QString e = bound ? error() : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return e;
    return std::nullopt;
  }
  // Every row of a read, each value as text, none for NULL.
  using Texts = std::vector<std::optional<QString>>;
  std::optional<std::vector<Texts>> rows(const char* sql, QString* error_out) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
      *error_out = error();
      return std::nullopt;
    }
    const int columns = sqlite3_column_count(stmt);
    std::vector<Texts> out;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      Texts row;
      for (int i = 0; i < columns && rc == SQLITE_ROW; ++i) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        // No text for want of memory is a failed read, not a NULL.
        if (!t && sqlite3_errcode(db_) == SQLITE_NOMEM) rc = SQLITE_NOMEM;
        const auto length = static_cast<size_t>(sqlite3_column_bytes(stmt, i));
        row.push_back(t ? std::optional<QString>(utf8_text(std::string_view(t, length)))
                        : std::nullopt);
      }
      if (rc != SQLITE_ROW) break;
      out.push_back(std::move(row));
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
      *error_out = rc == SQLITE_NOMEM ? QString::fromUtf8(sqlite3_errstr(rc)) : error();
      return std::nullopt;
    }
    return out;
  }
  // The first column of every row of a read.
  std::optional<QStringList> column(const char* sql, QString* error_out) {
    const auto read = rows(sql, error_out);
    if (!read) return std::nullopt;
    QStringList out;
    for (const Texts& row : *read) out << row.at(0).value_or(QString());
    return out;
  }
  bool close() {
    if (!db_) return true;
    const bool closed = sqlite3_close(db_) == SQLITE_OK;
    if (!closed) sqlite3_close_v2(db_);
    db_ = nullptr;
    return closed;
  }

 private:
  sqlite3* db_ = nullptr;
  int rc_ = SQLITE_OK;
};

// Copies the whole of `from` into `to` in one step, so the copy is one snapshot and the
// destination is changed in one transaction (rolled back by SQLite on failure).
std::optional<QString> copy_all(sqlite3* from, sqlite3* to) {
  sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
  if (!b) return QString::fromUtf8(sqlite3_errmsg(to));
  const int step = sqlite3_backup_step(b, -1);
  const int done = sqlite3_backup_finish(b);
  if (step != SQLITE_DONE) return QString::fromUtf8(sqlite3_errstr(step));
  if (done != SQLITE_OK) return QString::fromUtf8(sqlite3_errmsg(to));
  return std::nullopt;
}

// The rename onto the target survives a power cut only once the folder entry is on disk.
void sync_folder(const QString& file) {
  const QByteArray dir = QFile::encodeName(QFileInfo(file).absolutePath());
  const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Writes a copy of the open database `from` into `part` (replaced when present) as a
// self-contained file: rollback journal, fully synced on commit.
std::optional<QString> write_copy(sqlite3* from, const QString& part) {
  remove_with_side_files(part);
  FileHandle to(part, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (!to.ok()) return to.error();
  if (auto e = copy_all(from, to.get())) return e;
  // The live file is in WAL mode and the copy inherits it; a backup file stands alone.
  if (auto e = to.exec("PRAGMA journal_mode=DELETE")) return e;
  if (!to.close()) return QStringLiteral("close failed");
  return std::nullopt;
}

bool is_same_file(const QString& a, const QString& b) {
  const QFileInfo fa(a), fb(b);
  return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}

QString stamp_for_name() { return clock::now().toString(QStringLiteral("yyyyMMdd_HHmmss")); }

// Copies `from` into a new file `target`, through "<target>.part" and a rename.
DatabaseFileResult snapshot_into(sqlite3* from, const QString& target) {
  const QString part = target + QStringLiteral(".part");
  if (auto e = write_copy(from, part)) {
    remove_with_side_files(part);
    return failure(*e);
  }
  if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) !=
      0) {
    const QString e = QString::fromLocal8Bit(std::strerror(errno));
    QFile::remove(part);
    return failure(e);
  }
  sync_folder(target);
  return {true, {}};
}

bool refers_to_live_database(const QString& path) {
  if (is_database_file(path)) return true;
  // A target not yet written can still name the live file through another spelling.
  const QString db = db_path();
  QStringList files{db};
  for (const char* side : kSideFiles) files << db + QLatin1String(side);
  for (const QString& f : files) {
    if (QFileInfo(path).absoluteFilePath() == QFileInfo(f).absoluteFilePath()) return true;
    if (is_same_file(path, f)) return true;
  }
  return false;
}

}  // namespace

DatabaseFileResult backup_database(const QString& target) {
  try {
    if (!QFileInfo::exists(db_path())) return failure(_("db_not_found"));
    if (target.trimmed().isEmpty()) return failure(_("backup_target_missing"));
    if (refers_to_live_database(target) || refers_to_live_database(target + ".part")) {
      return failure(_("backup_target_is_database"));
    }
    auto conn = connect_db();
    return snapshot_into(conn.handle(), target);
  } catch (const std::exception& e) {
    return failure(QString::fromUtf8(e.what()));
  }
}

namespace {

// The first bytes of a file, opened so that it cannot block (a pipe, a device or a socket
// would hold the open, or the read, for ever) and read only when it is a regular file; the
// errno of a failed open.
struct FileHead {
  bool regular = false;
  qint64 size = 0;
  QByteArray bytes;
};
std::variant<FileHead, int> read_head_or_errno(const QString& path, int length) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat st {};
  FileHead head;
  head.regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  head.bytes = QByteArray(length, '\0');
  const ssize_t got = head.regular ? ::pread(fd, head.bytes.data(), head.bytes.size(), 0) : -1;
  ::close(fd);
  head.bytes.truncate(got < 0 ? 0 : static_cast<int>(got));
  head.size = st.st_size;
  return head;
}

// A rollback journal beside the file that still holds its header: whoever wrote the file (a
// backup killed half-way, say) never ended, and the file is whole only once SQLite has rolled it
// back, which a file chosen for a restore must not undergo. A journal that is no regular file is
// never opened.
bool unfinished_write(const QString& path) {
  static const QByteArray kJournalMagic = QByteArray::fromHex("d9d505f920a163d7");
  const auto journal =
      read_head_or_errno(path + QStringLiteral("-journal"), static_cast<int>(kJournalMagic.size()));
  const auto* head = std::get_if<FileHead>(&journal);
  return head && head->regular && head->bytes == kJournalMagic;
}

// What a look at the file itself shows: an SQLite header and whole pages, or the reason not.
std::optional<QString> file_problem(const QString& path) {
  // Anything but a regular file is refused as it stands.
  if (const QFileInfo info(path); info.exists() && !info.isFile()) return _("file_not_regular");
  auto head = read_head_or_errno(path, 100);
  if (const int* error = std::get_if<int>(&head))
    return _("restore_cannot_open", {QString::fromLocal8Bit(std::strerror(*error))});
  const FileHead& file = std::get<FileHead>(head);
  if (!file.regular) return _("file_not_regular");
  if (unfinished_write(path)) return _("restore_unfinished_backup");
  const QByteArray& header = file.bytes;
  const qint64 size = file.size;
  if (header.size() < 100 || !header.startsWith(QByteArray("SQLite format 3\0", 16))) {
    return _("restore_not_database");
  }
  // Page size: two bytes big-endian, 1 meaning 65536. A cut-off file ends inside a page.
  const int raw =
      (static_cast<unsigned char>(header[16]) << 8) | static_cast<unsigned char>(header[17]);
  const qint64 page_size = raw == 1 ? 65536 : raw;
  if (page_size < 512 || (page_size & (page_size - 1)) != 0 || size % page_size != 0) {
    return _("restore_not_database");
  }
  return std::nullopt;
}

}  // namespace

namespace {

// The triggers, views and virtual tables of a schema (rows of name and statement) that the
// program does not create itself: a file holding one would run code of its own, such as
// emptying a table on the next sale. SQLite writes the statements of ordinary tables and indexes
// in these forms, and it compiles a schema entry by its statement, whatever its type says.
QStringList foreign_code(const std::vector<FileHandle::Texts>& schema) {
  static const std::vector<SchemaCode> own = product_search_code();
  QStringList out;
  for (const FileHandle::Texts& entry : schema) {
    const QString name = entry.at(0).value_or(QString());
    const std::optional<QString>& sql = entry.at(1);
    if (!sql) continue;  // an index SQLite made for a key
    if (sql->startsWith(QLatin1String("CREATE TABLE ")) ||
        sql->startsWith(QLatin1String("CREATE INDEX ")) ||
        sql->startsWith(QLatin1String("CREATE UNIQUE INDEX ")))
      continue;
    if (std::any_of(own.begin(), own.end(),
                    [&](const SchemaCode& c) { return c.name == name && c.sql == *sql; }))
      continue;
    out << without_control_characters(name).left(64);
  }
  return out;
}

constexpr char kSchemaRead[] = "SELECT name, sql FROM sqlite_master";

}  // namespace

DatabaseFileResult check_program_database() {
  try {
    if (!QFileInfo::exists(db_path())) return {true, {}};
    auto conn = connect_db();
    std::vector<FileHandle::Texts> schema;
    for (const db::Row& row : conn.execute(QString::fromLatin1(kSchemaRead))) {
      schema.push_back(
          {row.text(0), row.is_null(1) ? std::nullopt : std::optional<QString>(row.text(1))});
    }
    const QStringList foreign = foreign_code(schema);
    if (foreign.isEmpty()) return {true, {}};
    return failure(_("database_foreign_code",
                     {QDir::toNativeSeparators(db_path()), foreign.join(QStringLiteral(", "))}));
  } catch (const std::exception& e) {
    // A file that cannot be read at all is the schema set-up's to report.
    std::fprintf(stderr, "Error checking the database: %s\n", e.what());
    return {true, {}};
  }
}

DatabaseFileResult check_database_file(const QString& path) {
  if (refers_to_live_database(path)) return failure(_("restore_source_is_database"));
  if (auto e = file_problem(path)) return failure(*e);
  FileHandle db(path, SQLITE_OPEN_READONLY);
  if (!db.ok()) return failure(_("restore_cannot_open", {db.error()}));
  QString error;
  const auto check = db.column("PRAGMA integrity_check", &error);
  if (!check) return failure(_("restore_damaged", {error}));
  if (check->size() != 1 || check->first() != QLatin1String("ok")) {
    return failure(_("restore_damaged", {check->mid(0, 3).join(QStringLiteral("; "))}));
  }
  const auto version = db.column("PRAGMA user_version", &error);
  if (!version) return failure(_("restore_damaged", {error}));
  if (const qint64 v = version->value(0).toLongLong(); v > kSchemaVersion) {
    return failure(_("restore_newer_version", {v, kSchemaVersion}));
  }
  const auto tables = db.column("SELECT name FROM sqlite_master WHERE type='table'", &error);
  if (!tables) return failure(_("restore_damaged", {error}));
  for (const char* needed : {"settings", "products", "sales_transactions"}) {
    if (!tables->contains(QLatin1String(needed))) {
      return failure(_("restore_missing_table", {QString::fromLatin1(needed)}));
    }
  }
  const auto schema = db.rows(kSchemaRead, &error);
  if (!schema) return failure(_("restore_damaged", {error}));
  const QStringList foreign = foreign_code(*schema);
  if (!foreign.isEmpty())
    return failure(_("restore_foreign_code", {foreign.join(QStringLiteral(", "))}));
  return {true, {}};
}

namespace {

// Why a step of the restore failed, told by what SQLite met: a file it could not make sense of,
// one that is not this program's, or a failure of its own (memory, disk) with the file fine.
QString step_failure(const std::exception& e) {
  const QString detail = QString::fromUtf8(e.what());
  if (names_damage(detail)) return _("restore_damaged", {detail});
  if (const auto* db_error = dynamic_cast<const db::DbError*>(&e)) {
    const int code = db_error->code();
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) return _("restore_damaged", {detail});
    if (code == SQLITE_ERROR || code == SQLITE_CONSTRAINT || code == SQLITE_MISMATCH)
      return _("restore_not_program", {detail});
  }
  return _("restore_incomplete", {detail});
}

// A connection opens the copy in WAL mode, as every connection does; the copy stands alone again.
void stand_alone(db::Connection& copy) {
  copy.execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
}

// The id counters of the live file.
std::vector<db::Row> live_counters(db::Connection& live) {
  if (!live.table_exists(QStringLiteral("sqlite_sequence"))) return {};
  return live.execute("SELECT name, seq FROM sqlite_sequence");
}

// Raises each counter of the copy to the live one; a counter of a table the copy lacks is kept
// for the table that is made later.
void carry_counters(db::Connection& db, const std::vector<db::Row>& counters) {
  if (!db.table_exists(QStringLiteral("sqlite_sequence"))) return;
  for (const db::Row& counter : counters) {
    const QString name = counter.text(0);
    const qint64 seq = counter.integer(1);
    db.execute(QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE name = ? AND seq < ?"),
               {seq, name, seq});
    db.execute(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT ?, ? WHERE NOT "
                              "EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = ?)"),
               {name, seq, name});
  }
}

// Brings the checked copy to the live page size (a WAL database cannot change its own) and to
// this program's layout, as the next start would; a file that the migrations cannot bring there
// is not this program's. The live counters are carried first, so a row the migrations add takes
// no id already handed out. Works on the copy alone: the writers go on meanwhile. The reason in
// the interface language on failure.
std::optional<QString> bring_copy_forward(const QString& copy) {
  std::vector<db::Row> counters;
  qint64 live_page = 0;
  {
    auto live = connect_db();
    live_page = live.scalar("PRAGMA page_size").toLongLong();
    counters = live_counters(live);
  }
  {
    FileHandle db(copy, SQLITE_OPEN_READWRITE);
    if (!db.ok()) return _("restore_incomplete", {db.error()});
    QString error;
    const auto page = db.column("PRAGMA page_size", &error);
    if (!page) return _("restore_incomplete", {error});
    if (page->value(0).toLongLong() != live_page) {
      const QByteArray sql = QByteArray("PRAGMA page_size=") + QByteArray::number(live_page);
      if (auto e = db.exec(sql.constData())) return _("restore_incomplete", {*e});
      if (auto e = db.exec("VACUUM")) return _("restore_incomplete", {*e});
    }
    if (!db.close()) return _("restore_incomplete", {QStringLiteral("close failed")});
  }
  try {
    auto db = db::Connection::open(copy);
    db::WriteTransaction txn(db);
    carry_counters(db, counters);
    bring_forward(db);
    // The start opens the index only; a restore reads it whole, as it reads the whole file.
    rebuild_product_search_if_damaged(db);
    if (auto missing = missing_from_layout(db)) return _("restore_not_program", {*missing});
    txn.commit();
    stand_alone(db);
  } catch (const std::exception& e) {
    return step_failure(e);
  }
  return std::nullopt;
}

// Gives the copy this computer's device id (or none when this computer has none yet) and every
// id counter of the live file where it stands higher: the service knows a record by the device
// and its id, so an id handed out here since the backup was made is never handed out again, nor
// one of a table the backup lacks. Runs with the writers paused, so no id escapes it.
std::optional<QString> prepare_copy(const QString& copy) {
  try {
    auto live = connect_db();
    std::optional<QVariant> device;
    if (live.table_exists(QStringLiteral("settings"))) {
      device = stored_setting(live, QStringLiteral("device_id"));
    }
    const std::vector<db::Row> counters = live_counters(live);
    auto db = db::Connection::open(copy);
    db::WriteTransaction txn(db);
    if (device) {
      db.execute(QStringLiteral("INSERT OR REPLACE INTO settings (key, value) VALUES "
                                "('device_id', ?)"),
                 {device->toString()});
    } else {
      db.execute(QStringLiteral("DELETE FROM settings WHERE key='device_id'"));
    }
    carry_counters(db, counters);
    txn.commit();
    stand_alone(db);
  } catch (const std::exception& e) {
    return _("restore_incomplete", {QString::fromUtf8(e.what())});
  }
  return std::nullopt;
}

// The copy, its working file and what SQLite made beside either.
void remove_copy(const QString& copy) {
  remove_with_side_files(copy);
  remove_with_side_files(copy + QStringLiteral(".part"));
}

// The checked copy a restore works on, beside the database.
QString restoring_copy() { return db_path() + QStringLiteral(".restoring"); }

}  // namespace

void remove_restore_leftovers() {
  remove_copy(restoring_copy());
  const QString safety = QRegularExpression::escape(QFileInfo(db_path()).fileName()) +
                         QStringLiteral("\\.before_restore_\\d{8}_\\d{6}");
  remove_backup_leftovers(QFileInfo(db_path()).absolutePath(), QRegularExpression(safety));
}

void remove_backup_leftovers(const QString& folder, const QRegularExpression& names) {
  const QDir dir(folder);
  const QRegularExpression whole(QRegularExpression::anchoredPattern(names.pattern()),
                                 names.patternOptions());
  for (const QString& file : dir.entryList(QDir::Files | QDir::Hidden)) {
    QString target = file;
    for (const char* side : kSideFiles) {
      if (target.endsWith(QLatin1String(side))) {
        target.chop(static_cast<qsizetype>(std::strlen(side)));
        break;
      }
    }
    if (!target.endsWith(QLatin1String(".part"))) continue;
    target.chop(5);
    if (whole.match(target).hasMatch()) QFile::remove(dir.filePath(file));
  }
}

DatabaseFileResult restore_database(const QString& source) {
  const QString copy = restoring_copy();
  // Every refusal is told in the interface language; SQLite's or the system's words follow it.
  const auto incomplete = [&copy](const QString& detail) {
    remove_copy(copy);
    return failure(_("restore_incomplete", {detail}));
  };
  try {
    if (!QFileInfo::exists(db_path())) return failure(_("db_not_found"));
    if (refers_to_live_database(source)) return failure(_("restore_source_is_database"));
    if (auto e = file_problem(source)) return failure(*e);
    {
      FileHandle from(source, SQLITE_OPEN_READONLY);
      if (!from.ok()) return failure(_("restore_cannot_open", {from.error()}));
      const DatabaseFileResult copied = snapshot_into(from.get(), copy);
      if (!copied.ok) {
        remove_copy(copy);
        // SQLite met damage while reading the file: say it is the file, not the copy.
        if (names_damage(copied.error)) return failure(_("restore_damaged", {copied.error}));
        return incomplete(copied.error);
      }
    }
    const DatabaseFileResult checked = check_database_file(copy);
    if (!checked.ok) {
      remove_copy(copy);
      return checked;
    }
    if (auto e = bring_copy_forward(copy)) {
      remove_copy(copy);
      return failure(*e);
    }
    PausedWriters paused;
    if (auto e = prepare_copy(copy)) {
      remove_copy(copy);
      return failure(*e);
    }
    const QString safety = db_path() + QStringLiteral(".before_restore_") + stamp_for_name();
    const DatabaseFileResult saved = backup_database(safety);
    if (!saved.ok) return incomplete(saved.error);
    {
      FileHandle from(copy, SQLITE_OPEN_READONLY);
      if (!from.ok()) return incomplete(from.error());
      auto live = connect_db();
      if (auto e = copy_all(from.get(), live.handle())) return incomplete(*e);
    }
    drop_cached_connections();
    remove_copy(copy);
    paused.keep_paused();
    return {true, {}};
  } catch (const std::exception& e) {
    return incomplete(QString::fromUtf8(e.what()));
  }
}

}  // namespace pos
