#pragma once
// One member of a zip file (an .xlsx workbook) read back with the system's unzip.

#include <QString>

namespace pos::test {

// The member's text; empty when the file or the member is missing.
QString unzip_member(const QString& file, const QString& member);

}  // namespace pos::test
