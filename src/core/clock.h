#pragma once
// The program's clock, replaceable by tests, and the local time stamps it writes.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace pos::clock {

// Where now() reads the time: the system clock unless a test puts its own clock in.
class TimeSource {
 public:
  virtual ~TimeSource() = default;
  // Called from any thread.
  virtual QDateTime now() const = 0;
};

// Local time now (or the test clock's time).
QDateTime now();
// Test seam: the source must outlive its use; nullptr restores the system clock.
void set_time_source_for_tests(const TimeSource* source);

// "%Y-%m-%d %H:%M:%S" of the given local time.
QString stamp(const QDateTime& t);
// stamp(now()).
QString now_stamp();
// "%Y-%m-%d" of today.
QString today_text();
// A date typed by the user (a due date, an expiry date): "YYYY-M-D" with a four-digit year and
// a one- or two-digit month and day that exist in the calendar.
bool valid_date_text(const QString& text);
// Parses "YYYY-MM-DD HH:MM:SS" (or "YYYY-MM-DD"); invalid QDateTime on failure.
QDateTime parse_stamp(const QString& text);

}  // namespace pos::clock
