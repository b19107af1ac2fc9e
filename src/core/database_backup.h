#pragma once
// Whole-database copies made by SQLite's online backup, never by copying the file: the copy is
// one consistent snapshot while other connections go on writing, and the live file (and its
// -wal/-shm files) is only ever opened by SQLite.

#include <QRegularExpression>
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

// Whether `path` is a regular SQLite file that passes "PRAGMA integrity_check", holds the tables
// settings, products and sales_transactions, and holds no trigger, view or virtual table that
// the program does not create itself. Never opens the live database.
DatabaseFileResult check_database_file(const QString& path);

// The program's database as start-up finds it: refused when it holds a trigger, view or virtual
// table that the program does not create (a file put in its place by hand may carry code that
// runs on the next sale). A missing file passes: the program makes a new one.
DatabaseFileResult check_program_database();

// What a restore killed half-way left in the program folder: the checked copy
// "pos_system.db.restoring" and the working files of copies ("<name>.part" and the journals beside
// them). Matched by name; the database, its own journal and whole safety copies stay.
void remove_restore_leftovers();
// The working files ("<name>.part", "<name>.part-journal") that backups killed half-way left in
// `folder`, for the backups whose whole file name `names` matches.
void remove_backup_leftovers(const QString& folder, const QRegularExpression& names);

// Replaces the program's database with the content of `source`: the file is copied beside the
// database and checked first (a failure changes nothing); then the background writers are
// paused, a safety copy "pos_system.db.before_restore_<stamp>" is made, and the checked copy is
// written into the live database in one transaction, keeping this computer's device_id. On
// success the writers stay paused (the program must end); on failure they resume.
DatabaseFileResult restore_database(const QString& source);

}  // namespace pos
