// The program icon, set once at start-up from the program folder, is what the main window and
// every window that sets none of its own show.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>

#include "app/appearance.h"
#include "app/pos_app.h"
#include "app_test_util.h"
#include "support/temp_program_dir.h"

namespace pos {
namespace {

TEST(WindowIcon, TheMainWindowShowsTheProgramIconOfTheProgramFolder) {
  test::TempProgramDir dir;
  ASSERT_TRUE(QFile::copy(QDir(QStringLiteral(POS_BUILT_PROGRAM_DIR)).filePath("icon.ico"),
                          dir.file("icon.ico")));
  const QIcon before = QApplication::windowIcon();
  app::install_window_icon();
  const QIcon icon = QApplication::windowIcon();
  QApplication::setWindowIcon(before);

  ASSERT_FALSE(icon.isNull());
  const QList<QSize> sizes = icon.availableSizes();
  ASSERT_FALSE(sizes.isEmpty());
  // The file's own picture, not one scaled up: the title bar, the task bar and the splash take
  // theirs from it.
  EXPECT_TRUE(sizes.contains(QSize(256, 256))) << sizes.size();
  EXPECT_FALSE(icon.pixmap(QSize(32, 32)).isNull());

  QApplication::setWindowIcon(icon);
  auto window = test::loaded_window(test::employee("admin", {}));
  EXPECT_EQ(window->windowIcon().cacheKey(), icon.cacheKey());
  QApplication::setWindowIcon(before);
}

}  // namespace
}  // namespace pos
