#pragma once
// Small helpers shared by the widget tests.

#include <QAbstractItemModelTester>
#include <QString>
#include <QStringList>

#include "support/widget_test_util.h"

namespace pos::test {

// Collects the model tester's complaints, so a test can require that there were none.
class ModelTesterMessages {
 public:
  ModelTesterMessages();
  ~ModelTesterMessages();
  QStringList failures() const;
};

}  // namespace pos::test
