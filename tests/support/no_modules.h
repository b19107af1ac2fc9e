#pragma once
// For a test of what the program does without one of its loadable modules: while this lives,
// POS_MODULE_DIR names an empty folder, so no module is found. A module once loaded stays loaded,
// so such a test makes its checks in a fresh process (EXPECT_EXIT), which this also asks for.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace pos::test {

class NoModules {
 public:
  NoModules() {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    qputenv("POS_MODULE_DIR", QFile::encodeName(empty_.path()));
  }
  ~NoModules() { qunsetenv("POS_MODULE_DIR"); }
  NoModules(const NoModules&) = delete;
  NoModules& operator=(const NoModules&) = delete;

 private:
  QTemporaryDir empty_;
};

}  // namespace pos::test
