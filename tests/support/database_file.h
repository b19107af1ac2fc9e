#pragma once
// A database file other than the live one, read as SQLite reads it.

#include <QString>

namespace pos::test {

// "PRAGMA integrity_check" of the file opened read-only: "ok", or SQLite's report of its
// problems (a heading line, then one line per problem); "no answer" when it gives none.
QString file_integrity(const QString& path);

}  // namespace pos::test
