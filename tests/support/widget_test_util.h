#pragma once
// Helpers shared by the widget tests: readable Qt texts in test failures, and running the
// event loop.

#include <QString>
#include <QStringList>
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

}  // namespace pos::test
