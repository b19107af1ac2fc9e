#pragma once
// Whole-database copies made by SQLite's online backup, never by copying the file: the copy is
// one consistent snapshot while other connections go on writing, and the live file (and its
// -wal/-shm files) is only ever opened by SQLite.

#include <QString>

namespace pos {

struct DatabaseFileResult {
  bool ok = false;
  // Why not, in the interface language (filled into backup_failed / restore_failed).
  QString error;
};

// Writes a snapshot of the program's database to `target` through "<target>.part", synced and
// then renamed onto `target`, so an existing file there is replaced only by a whole backup.
// Refuses a target that is the live database or one of its side files; a failure leaves no
// file behind. Thread-safe; runs on the caller's thread.
DatabaseFileResult backup_database(const QString& target);

// Whether `path` is an SQLite file that passes "PRAGMA integrity_check" and holds the tables
// settings, products and sales_transactions. Never opens the live database.
DatabaseFileResult check_database_file(const QString& path);

// Replaces the program's database with the content of `source`: the file is copied beside the
// database and checked first (a failure changes nothing); then the background writers are
// paused, a safety copy "pos_system.db.before_restore_<stamp>" is made, and the checked copy is
// written into the live database in one transaction, keeping this computer's device_id. On
// success the writers stay paused (the program must end); on failure they resume.
DatabaseFileResult restore_database(const QString& source);

}  // namespace pos
