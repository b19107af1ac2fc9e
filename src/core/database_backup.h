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

// Whether `path` is a regular SQLite file that passes "PRAGMA integrity_check", is of no later
// layout than this program's, holds the tables settings, products and sales_transactions, and
// holds no trigger, view or virtual table that the program does not create itself. A file beside
// a rollback journal still in force (a backup killed half-way) is an unfinished backup, refused
// without opening it. Never opens the live database.
DatabaseFileResult check_database_file(const QString& path);

// The program's database as start-up finds it: refused when it holds a trigger, view or virtual
// table that the program does not create (a file put in its place by hand may carry code that
// runs on the next sale). A missing file passes: the program makes a new one.
DatabaseFileResult check_program_database();

// What a restore killed half-way left in the program folder: the checked copy
// "pos_system.db.restoring", the working files of copies ("<name>.part") and the files SQLite
// makes beside either ("-journal", "-wal", "-shm"). Matched by name; the database, its own side
// files and whole safety copies stay.
void remove_restore_leftovers();
// The working files ("<name>.part" and SQLite's "-journal", "-wal", "-shm" beside it) that
// backups killed half-way left in `folder`, for the backups whose whole file name `names`
// matches.
void remove_backup_leftovers(const QString& folder, const QRegularExpression& names);

// Replaces the program's database with the content of `source`: the file is copied beside the
// database, checked, and brought to this program's layout by the start's own steps (its search
// index read whole and rebuilt when damaged); a file they cannot bring there is not this
// program's, and any failure changes nothing. Then the background writers are paused, a safety
// copy "pos_system.db.before_restore_<stamp>" is made, and the checked copy is written into the
// live database in one transaction, keeping this computer's device_id and every id counter
// where it stands higher. On success the writers stay paused (the program must end); on failure
// they resume. Every failure is told in the interface language, SQLite's words after it.
DatabaseFileResult restore_database(const QString& source);

}  // namespace pos
