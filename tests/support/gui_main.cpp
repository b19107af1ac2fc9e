// Shared main for test executables: a QApplication exists (offscreen in CI) before any test.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/logic/memory_allocator.h"
#include "support/layout_audit.h"
#include "support/no_printers.h"
#include "support/temp_root.h"
#include "ui/fonts.h"
#include "ui/text_direction.h"
#include "ui/wheel_guard.h"

int main(int argc, char** argv) {
  // The allocator as the program sets it, before any thread, so a day of sessions measures here
  // as it runs there.
  pos::platform::tune_memory_allocator();
  const pos::test::TempRoot temp_root;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Tests never reach the user's own credential store, only one a test starts for itself.
  if (!qEnvironmentVariableIsSet("POS_TEST_OWN_SECRET_SERVICE"))
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/pos-tests-bus");
  if (qEnvironmentVariableIsEmpty("POS_MODULE_DIR")) qputenv("POS_MODULE_DIR", POS_TEST_MODULE_DIR);
  pos::test::configure_offscreen_screens();
  QApplication app(argc, argv);
  // As the program does at start-up: its own font (the build's program folder holds it), so the
  // layout audit measures the texts a shop sees; without the files Noto Sans Arabic, as there.
  pos::load_program_fonts(QStringLiteral(POS_TEST_FONT_DIR));
  pos::install_text_direction_hook();
  pos::install_wheel_guard();
  const pos::test::NoMachinePrinters no_printers;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
