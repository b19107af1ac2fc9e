/*
 * Supplies local time and turns it into text and back. The stamps and today's date go through
 * now(), so one replaced source shifts them all.
 */
#include "core/clock.h"

#include <QRegularExpression>
#include <atomic>

namespace pos::clock {

namespace {
std::atomic<const TimeSource*> g_source{nullptr};
}

QDateTime now() {
  const TimeSource* source = g_source.load();
  return source ? source->now() : QDateTime::currentDateTime();
}

void set_time_source_for_tests(const TimeSource* source) { g_source.store(source); }

QString stamp(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

QString now_stamp() { return stamp(now()); }

QString today_text() { return now().date().toString(QStringLiteral("yyyy-MM-dd")); }

// The pattern checks only the shape; QDate rejects days such as 2023-02-29.
bool valid_date_text(const QString& text) {
  static const QRegularExpression pattern(QStringLiteral("^([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})$"));
  const auto m = pattern.match(text);
  if (!m.hasMatch()) return false;
  return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()).isValid();
}

QDateTime parse_stamp(const QString& text) {
  const QString t = text.trimmed();
  // Text past 19 characters is ignored, so a fraction of a second is dropped. "2024-05-01 10:15"
  // fails here and falls back to its date at midnight.
  QDateTime dt = QDateTime::fromString(t.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (dt.isValid()) return dt;
  const QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
  if (d.isValid()) return QDateTime(d, QTime(0, 0));
  return QDateTime();
}

}  // namespace pos::clock
