#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTest>
#include <stdexcept>

#include "app/pos_app.h"
#include "app/service_hooks.h"
#include "app/splash_screen.h"
#include "app/startup.h"
#include "app_test_util.h"
#include "core/db.h"
#include "core/translator.h"
#include "reminders/reminder_popup.h"
#include "support/shown_texts.h"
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
    hooks.show_popup = [this](QWidget* owner, QWidget*, QWidget*,
                              const std::vector<app::ReminderLine>&) {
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

// The program's own reminder check, over a real main window, on what the database holds due.
class ReminderCardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto conn = connect_db();
    conn.execute("INSERT INTO customers (name, debt) VALUES (?, 4500)", {kCustomer});
    for (const char* due : {"2024-04-02", "2024-05-02", "2024-06-02"})
      conn.execute(
          "INSERT INTO sales_transactions (customer_name, total_amount, paid_amount, "
          "remaining_debt, due_date) VALUES (?, 1500, 0, 1500, ?)",
          {kCustomer, QString::fromLatin1(due)});
    conn.commit();
    app::install_reminder_hooks();
  }
  void TearDown() override {
    app::set_reminder_hooks({});
    translator().set_language("ar");
  }

  static reminders::DebtNotificationPopup* card(app::POSApp& window) {
    return qobject_cast<reminders::DebtNotificationPopup*>(
        window.session_timers()->debt_notification_popup());
  }
  static QRect on_screen(const QWidget* w) {
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
  }

  // A long name, so that the card widens to its widest.
  const QString kCustomer = QStringLiteral("Boulangerie et patisserie Ben Youcef du centre-ville");
  test::TempProgramDir dir_;
};

// The card lies in the window beside the sidebar, never over its logout button or user line, on
// the side the language puts the sidebar, and above the sync bar, folded or unfolded.
TEST_F(ReminderCardTest, TheCardStandsClearOfTheSidebarAndTheSyncBarOnEveryTillScreen) {
  test::on_every_till_screen(test::employee("admin", {}), [](app::POSApp& window) {
    QPointer<QWidget> popup = card(window);
    ASSERT_TRUE(popup);
    ASSERT_TRUE(window.sync_bar());
    for (const char* bar : {"folded", "unfolded"}) {
      SCOPED_TRACE(bar);
      // The card takes its place a moment after it is built, and again when the bar unfolds.
      QTest::qWait(150);
      ASSERT_TRUE(popup && popup->isVisible());
      const QRect side = on_screen(window.sidebar());
      const QRect sync = on_screen(window.sync_bar());
      const QRect shown = popup->geometry();
      EXPECT_FALSE(shown.intersects(side)) << "card " << shown.x() << "+" << shown.width()
                                           << ", sidebar " << side.x() << "+" << side.width();
      EXPECT_LE(shown.bottom() + 20, sync.top() - 1)
          << "card down to " << shown.bottom() << ", sync bar from " << sync.top();
      EXPECT_TRUE(on_screen(&window).contains(shown));
      window.sync_bar()->toggle_sync_bar();
    }
    delete popup.data();
  });
}

// A live switch of the language builds the card again: its lines in the new language, beside
// the sidebar where the new language puts it, over the content and not over the cart's side.
TEST_F(ReminderCardTest, TheCardFollowsALiveLanguageSwitch) {
  auto window = test::loaded_window(test::employee("admin", {}));
  window->show();
  QPointer<reminders::DebtNotificationPopup> arabic = card(*window);
  ASSERT_TRUE(arabic);
  EXPECT_FALSE(test::arabic_texts(arabic).isEmpty());

  translator().set_language("en");
  window->refresh_ui();
  test::flush_events();
  QTest::qWait(150);
  EXPECT_FALSE(arabic) << "the card of the old language is gone";
  QPointer<reminders::DebtNotificationPopup> english = card(*window);
  ASSERT_TRUE(english);
  ASSERT_EQ(english->line_texts().size(), 3);
  for (const QString& line : english->line_texts()) {
    EXPECT_TRUE(line.contains(kCustomer)) << line.toStdString();
    EXPECT_TRUE(line.contains("(Due: ")) << line.toStdString();
  }
  EXPECT_EQ(test::arabic_texts(english), QStringList());
  const QRect side = on_screen(window->sidebar());
  EXPECT_FALSE(english->geometry().intersects(side));
  EXPECT_LT(side.x(), english->geometry().x()) << "English puts the sidebar, and the card, left";
}

}  // namespace
}  // namespace pos
