#include "app/splash_screen.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

#include "core/translator.h"
#include "support/layout_audit.h"
#include "support/temp_program_dir.h"
#include "support/widget_test_util.h"

namespace pos {
namespace {

TEST(SplashScreen, CentredInTheFreeAreaAndNeverLargerThanIt) {
  EXPECT_EQ(app::splash_rect(QRect(0, 0, 1920, 1080)), QRect(310, 115, 1300, 850));
  // A 768-px screen with a 40-px task bar at the bottom, and one at the top.
  EXPECT_EQ(app::splash_rect(QRect(0, 0, 1366, 728)), QRect(33, 0, 1300, 728));
  EXPECT_EQ(app::splash_rect(QRect(0, 40, 1366, 728)), QRect(33, 40, 1300, 728));
  EXPECT_EQ(app::splash_rect(QRect(0, 0, 1280, 720)), QRect(0, 0, 1280, 720));
}

// Every line down to the last one shows whole, logo included, on every till screen.
TEST(SplashScreen, EveryLineShowsOnEveryScreen) {
  test::TempProgramDir dir;
  // With the shipped logo, which takes the most room.
  ASSERT_TRUE(QFile::copy(QStringLiteral(POS_BUILT_PROGRAM_DIR "/icon.ico"), dir.file("icon.ico")));
  for (const char* lang : test::kAuditLanguages) {
    translator().set_language(QString::fromLatin1(lang));
    for (const QSize& size : test::kAuditSizes) {
      SCOPED_TRACE(std::string(lang) + " " + std::to_string(size.width()));
      QWidget master;
      master.setScreen(test::audit_screen(size));
      app::SplashScreen splash(&master);
      splash.update_status(_("splash_step_ui"), 0.95);
      test::flush_events();
      QWidget* root = splash.root();
      ASSERT_FALSE(root->findChildren<QLabel*>().first()->pixmap().isNull());
      EXPECT_TRUE(test::audit_screen(size)->geometry().contains(root->frameGeometry()));
      EXPECT_TRUE(test::audit_layout(root).isEmpty())
          << test::audit_layout(root).join('\n').toStdString();
    }
  }
  translator().set_language(QStringLiteral("ar"));
}

}  // namespace
}  // namespace pos
