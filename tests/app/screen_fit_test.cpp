// The main window and the pages and dialogs in it, maximised on every till screen in Arabic and
// English: nothing outside its window or screen, no text cut.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QThread>

#include "app/logic/navigation.h"
#include "app/pos_app.h"
#include "app_test_util.h"
#include "core/translator.h"
#include "security/employee_dialog.h"
#include "security/employee_stats_dialog.h"
#include "security/employees_tab.h"
#include "support/layout_audit.h"
#include "support/long_texts_shop.h"
#include "support/shown_boxes.h"
#include "support/temp_program_dir.h"

namespace pos::test {
namespace {

class ScreenFitTest : public ::testing::Test {
 protected:
  void TearDown() override { translator().set_language(QStringLiteral("ar")); }

  TempProgramDir dir;
  ShownBoxes boxes;
};

// Restored from maximised, the main window keeps to the free area of its screen (the primary
// test screen is 800 x 800, smaller than the window's own 1300 x 850), its title bar and
// borders too. Run again with frames round the windows ("Framed."), as a window manager adds.
TEST_F(ScreenFitTest, TheRestoredMainWindowOpensInsideTheScreensFreeArea) {
  auto window = loaded_window(employee(QStringLiteral("admin"), {}));
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  window->showNormal();
  flush_events();
  EXPECT_TRUE(available.contains(window->normalGeometry()))
      << window->normalGeometry().width() << " x " << window->normalGeometry().height();
  EXPECT_TRUE(available.contains(window->geometry()));
  const QRect frame = window->frameGeometry();
  EXPECT_TRUE(available.contains(frame))
      << frame.x() << "," << frame.y() << " " << frame.width() << " x " << frame.height();
  if (qEnvironmentVariableIsSet("POS_TEST_WINDOW_FRAMES")) {
    EXPECT_NE(frame, window->geometry());
  }
}

// The main window opens maximised by the window system's own state, at a first start whose
// first page keeps the event loop busy (cold caches after boot) as after a logout: its frame lies
// on the screen's free area. Run again with frames round the windows ("Framed.").
TEST_F(ScreenFitTest, TheMainWindowOpensMaximisedAtStartAndAfterLogout) {
  const auto first_page = [](int build_ms) {
    app::PageSpec page;
    page.label_key = QStringLiteral("sales");
    page.build = [build_ms](app::POSApp&, QWidget* parent) {
      QThread::msleep(static_cast<unsigned long>(build_ms));
      return new QWidget(parent);
    };
    return page;
  };
  const struct {
    const char* what;
    int build_ms;
  } starts[] = {{"first start", 400}, {"after a logout", 0}};
  for (const auto& start : starts) {
    SCOPED_TRACE(start.what);
    auto window =
        loaded_window(employee(QStringLiteral("admin"), {}), {first_page(start.build_ms)});
    QTest::qWait(400);
    flush_events();
    EXPECT_TRUE(window->isMaximized());
    const QRect available = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    EXPECT_TRUE(available.contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << " x " << frame.height();
    EXPECT_GE(frame.width(), available.width() - 2);
    EXPECT_GE(frame.height(), available.height() - 2);
    window->logout();
  }
}

TEST_F(ScreenFitTest, MainWindowEmployeesPageAndItsDialogs) {
  // The employees page first: the sales page has its own audit with its cart and dialogs.
  const UserData manager = employee(QStringLiteral("manager"), {QStringLiteral("users")}, 1,
                                    QStringLiteral("General Manager"));
  on_every_till_screen(manager, [&](app::POSApp& main_window) {
    app::POSApp* window = &main_window;
    auto* page = qobject_cast<EmployeesTab*>(window->tab());
    ASSERT_NE(page, nullptr);
    expect_layout_clean(window, "main window with the employees page");

    page->add_button()->click();
    flush_events();
    QPointer<UserDialog> dialog = page->open_dialog();
    ASSERT_TRUE(dialog);
    expect_layout_clean(window, "employee dialog");
    dialog->close_modal();
    flush_events();

    // Each employee's statistics: one who has logged in shows the time, the others say they
    // never have.
    ASSERT_FALSE(page->rows().isEmpty());
    for (QWidget* row : page->rows()) {
      EmployeesTab::stats_button(row)->click();
      flush_events();
      QPointer<UserStatsDialog> stats = page->open_stats();
      ASSERT_TRUE(stats);
      // Over the main window, whole on its screen.
      EXPECT_EQ(stats->screen(), window->screen());
      EXPECT_TRUE(window->screen()->geometry().contains(stats->frameGeometry()));
      EXPECT_TRUE(stats->frameGeometry().contains(window->frameGeometry().center()));
      expect_layout_clean(stats, "employee statistics");
      stats->close();
      flush_events();
    }
  });
}

// Every page the administrator can open, as it first shows in the main window in a shop filled
// with long texts: later pages are held to the same rule as the ones above.
TEST_F(ScreenFitTest, EveryPageOfTheSidebarFitsEveryTillScreen) {
  seed_long_texts_shop();
  const UserData admin = employee(QStringLiteral("admin"), {}, 1, QStringLiteral("Admin"));
  on_every_till_screen(admin, [&](app::POSApp& main_window) {
    app::POSApp* window = &main_window;
    for (const app::NavEntry& entry : app::visible_entries(admin, true)) {
      if (!window->show_page(entry.label_key)) continue;
      // Pages finish their layout from the event loop (the sales page fits its grid after
      // the window has its size): a page passes once it has settled, which a loaded machine
      // may take seconds to reach.
      wait_layout_settled(window);
      expect_layout_clean(window, qPrintable(entry.label_key));
    }
  });
}

}  // namespace
}  // namespace pos::test
