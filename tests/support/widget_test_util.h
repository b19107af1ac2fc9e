#pragma once
// Helpers shared by the widget tests: readable Qt texts in test failures, and running the
// event loop.

#include <QString>
#include <QStringList>
#include <functional>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
  *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']';
}
QT_END_NAMESPACE

namespace pos::test {

// Runs deferred deletions and pending events, a few rounds so that queued calls made by them
// run too.
void flush_events();

// Runs the event loop until `done` holds (true) or the time is up (false). The default ceiling
// leaves room for a machine loaded by many test processes; a wait ends as soon as `done` holds.
bool wait_until(const std::function<bool()>& done, int timeout_ms = 20000);

}  // namespace pos::test
