// Shared main for test executables: a QApplication exists (offscreen in CI) before any test.
#include <gtest/gtest.h>

#include <QApplication>

#include "support/layout_audit.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  pos::test::configure_offscreen_screens();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
