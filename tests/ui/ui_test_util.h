#pragma once
// Small helpers shared by the widget tests.

#include <QAbstractItemModelTester>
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

// Collects the model tester's complaints, so a test can require that there were none.
class ModelTesterMessages {
 public:
  ModelTesterMessages();
  ~ModelTesterMessages();
  QStringList failures() const;
};

}  // namespace pos::test
