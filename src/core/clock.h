#pragma once
// The program's clock, replaceable by tests, and the local time stamps it writes.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace pos::clock {

using NowFn = QDateTime (*)();

// Local time now (or the test clock's time).
QDateTime now();
// Test seam: nullptr restores the system clock.
void set_now_for_tests(NowFn fn);

// "%Y-%m-%d %H:%M:%S" of the given local time.
QString stamp(const QDateTime& t);
// stamp(now()).
QString now_stamp();
// "%Y-%m-%d" of today.
QString today_text();
// Parses "YYYY-MM-DD HH:MM:SS" (or "YYYY-MM-DD"); invalid QDateTime on failure.
QDateTime parse_stamp(const QString& text);

}  // namespace pos::clock
