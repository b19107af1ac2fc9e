// Shared main for logic tests: a QGuiApplication (offscreen in CI) for fonts, pictures and the
// print surfaces; no widgets.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "support/temp_root.h"

int main(int argc, char** argv) {
  const pos::test::TempRoot temp_root;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
