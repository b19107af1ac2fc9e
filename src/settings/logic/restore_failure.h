#pragma once
// What the message box of a failed restore says. The reason can be SQLite's integrity report of
// a damaged file, a hundred lines far taller than the screen: the box keeps its first problem
// and counts the others, and the page writes the whole reason to the log.

#include <QString>

namespace pos::settings {

// "restore_failed" of the reason's first line, without control characters and cut to a length
// a box can show, then, when more lines follow, how many.
QString restore_failure_text(const QString& reason);

}  // namespace pos::settings
