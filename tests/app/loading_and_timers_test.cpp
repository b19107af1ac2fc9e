#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTest>
#include <stdexcept>

#include "app/pos_app.h"
#include "app/service_hooks.h"
#include "app/splash_screen.h"
#include "app_test_util.h"
#include "core/db.h"
#include "core/translator.h"
#include "reminders/reminder_popup.h"
#include "support/temp_program_dir.h"
#include "support/widget_test_util.h"

namespace pos {
namespace {

class LoadingTest : public ::testing::Test {
 protected:
  void TearDown() override { translator().set_language("ar"); }
  test::TempProgramDir dir_;
};

TEST_F(LoadingTest, FirstStepIsOnScreenWhenTheConstructorReturns) {
  translator().set_language("fr");
  app::POSApp::Options options;
  options.loading_step_ms = 60000;
  app::POSApp window(test::employee("admin", {}), options);
  ASSERT_TRUE(window.splash());
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.splash()->status_label()->text(), _("splash_step_sales"));
  EXPECT_EQ(window.splash()->progress()->value(), 150);
  EXPECT_EQ(window.sidebar(), nullptr) << "pages are built only after the splash";

  bool loaded = false;
  QObject::connect(&window, &app::POSApp::interface_loaded, [&] { loaded = true; });
  window.finish_loading();
  EXPECT_TRUE(loaded);
  EXPECT_EQ(window.splash(), nullptr);
  EXPECT_TRUE(window.isVisible());
  ASSERT_TRUE(window.sidebar());
  QWidget* first_page = window.tab();
  loaded = false;
  window.finish_loading();
  EXPECT_FALSE(loaded) << "a second call does nothing";
  EXPECT_EQ(window.tab(), first_page);
}

TEST_F(LoadingTest, StepsRunThroughToTheMainInterface) {
  app::POSApp::Options options;
  options.loading_step_ms = 5;
  options.loading_done_ms = 5;
  app::POSApp window(test::employee("cashier", {"pos"}), options);
  bool loaded = false;
  QObject::connect(&window, &app::POSApp::interface_loaded, [&] { loaded = true; });
  ASSERT_TRUE(test::wait_until([&] { return loaded; }));
  EXPECT_EQ(window.tab_key(), "sales");
}

struct PopupProbe {
  int builds = 0;
  int popups = 0;
  bool fail = false;
  std::vector<app::ReminderLine> lines;
};

class ReminderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::ReminderHooks hooks;
    hooks.build_notification_lines = [this] {
      ++probe_.builds;
      if (probe_.fail) throw std::runtime_error("no such table: sales_transactions");
      return probe_.lines;
    };
    hooks.show_popup = [this](QWidget* owner, QWidget*, const std::vector<app::ReminderLine>&) {
      ++probe_.popups;
      auto* popup = new QLabel("reminder", owner);
      popup->show();
      return popup;
    };
    app::set_reminder_hooks(hooks);
  }
  void TearDown() override { app::set_reminder_hooks({}); }

  void set(const QString& key, const QString& value) {
    auto conn = connect_db();
    conn.execute("INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)", {key, value});
    conn.commit();
  }

  test::TempProgramDir dir_;
  PopupProbe probe_;
};

TEST_F(ReminderTest, AFreshPopupReplacesTheOldOneAndNothingDueKeepsIt) {
  probe_.lines = {{"💰", "debt due", "#e74c3c"}};
  auto window = test::loaded_window(test::employee("admin", {}));
  EXPECT_EQ(probe_.builds, 1) << "the first check runs when the interface loads";
  QPointer<QWidget> first = window->session_timers()->debt_notification_popup();
  ASSERT_TRUE(first);

  window->restart_debt_notification_timer();
  EXPECT_FALSE(first) << "the old pop-up is destroyed";
  QPointer<QWidget> second = window->session_timers()->debt_notification_popup();
  ASSERT_TRUE(second);

  probe_.lines.clear();
  window->restart_debt_notification_timer();
  EXPECT_TRUE(second) << "nothing due leaves the open pop-up";
  EXPECT_EQ(probe_.popups, 2);
}

TEST_F(ReminderTest, SwitchedOffStillChecksOnSchedule) {
  set("debt_notifications_enabled", "0");
  probe_.lines = {{"💰", "debt due", "#e74c3c"}};
  auto window = test::loaded_window(test::employee("admin", {}));
  EXPECT_EQ(probe_.builds, 0);
  EXPECT_EQ(window->session_timers()->debt_notification_popup(), nullptr);
  set("debt_notifications_enabled", "1");
  window->restart_debt_notification_timer();
  EXPECT_EQ(probe_.popups, 1);
}

TEST_F(ReminderTest, AFailingCheckIsPrintedAndTheWindowGoesOn) {
  probe_.fail = true;
  set("debt_notification_interval", "abc");
  testing::internal::CaptureStderr();
  auto window = test::loaded_window(test::employee("admin", {}));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Debt notification error: no such table: sales_transactions"),
            std::string::npos);
  EXPECT_EQ(window->session_timers()->debt_notification_popup(), nullptr);
}

// The real card, with a long line, over a real main window: it lies beside the sidebar, never over
// its logout button or user line, on the side the language puts the sidebar.
TEST(ReminderPlaceTest, TheCardStandsClearOfTheSidebarOnEveryTillScreen) {
  test::TempProgramDir dir;
  app::ReminderHooks hooks;
  hooks.build_notification_lines = [] {
    return std::vector<app::ReminderLine>(
        3, {"💰", "Ali Market owes 1,500.00 DA since 2024-04-02, due today", "#e74c3c"});
  };
  hooks.show_popup = [](QWidget* owner, QWidget* sidebar,
                        const std::vector<app::ReminderLine>& lines) {
    std::vector<reminders::NotificationLine> shown;
    for (const auto& l : lines) shown.push_back({l.icon, l.text, l.color});
    return reminders::show_notification_popup(owner, shown, sidebar);
  };
  app::set_reminder_hooks(hooks);
  test::on_every_till_screen(test::employee("admin", {}), [](app::POSApp& window) {
    QPointer<QWidget> popup = window.session_timers()->debt_notification_popup();
    ASSERT_TRUE(popup);
    // The card takes its place a moment after it is built.
    QTest::qWait(150);
    ASSERT_TRUE(popup && popup->isVisible());
    QWidget* sidebar = window.sidebar();
    const QRect side(sidebar->mapToGlobal(QPoint(0, 0)), sidebar->size());
    const QRect card = popup->geometry();
    EXPECT_FALSE(card.intersects(side)) << "card " << card.x() << "+" << card.width()
                                        << ", sidebar " << side.x() << "+" << side.width();
    const QRect inside(window.mapToGlobal(QPoint(0, 0)), window.size());
    EXPECT_TRUE(inside.contains(card));
    delete popup.data();
  });
  app::set_reminder_hooks({});
}

}  // namespace
}  // namespace pos
