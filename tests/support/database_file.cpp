/*
 * Runs SQLite's integrity check on a read-only connection of its own and returns the first row as
 * text.
 */
#include "support/database_file.h"

#include <sqlite3.h>

#include <QFile>

namespace pos::test {

QString file_integrity(const QString& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
  QString r = sqlite3_step(st) == SQLITE_ROW
                  ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))
                  : QStringLiteral("no answer");
  // r holds its own copy by now; finalizing frees the column text and must precede the close.
  sqlite3_finalize(st);
  sqlite3_close(db);
  return r;
}

}  // namespace pos::test
