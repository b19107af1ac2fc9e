// Shared main for logic tests: a QGuiApplication (offscreen in CI) for fonts, pictures and the
// print surfaces; no widgets.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "support/temp_root.h"

int main(int argc, char** argv) {
  const pos::test::TempRoot temp_root;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Tests never reach the user's own credential store, only one a test starts for itself.
  if (!qEnvironmentVariableIsSet("POS_TEST_OWN_SECRET_SERVICE"))
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/pos-tests-bus");
  if (qEnvironmentVariableIsEmpty("POS_MODULE_DIR")) qputenv("POS_MODULE_DIR", POS_TEST_MODULE_DIR);
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
