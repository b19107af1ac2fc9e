// The auto-sync panel offscreen: what it shows first, what a choice stores and logs, and its fit.
#include "cloud_ui/auto_sync_panel.h"

#include <gtest/gtest.h>

#include <QVBoxLayout>

#include "cloud/cloud_sync_manager.h"
#include "core/db.h"
#include "core/qstring_printer.h"
#include "core/translator.h"
#include "support/fake_key_store.h"
#include "support/language_guard.h"
#include "support/layout_audit.h"
#include "support/temp_program_dir.h"
#include "support/widget_test_util.h"

namespace pos::cloud_ui {
namespace {

// Fixture that collects the manager's log lines in memory. The log callback and the tests share
// the list, so both sides take the mutex.
class AutoSyncPanelTest : public ::testing::Test {
 protected:
  AutoSyncPanelTest() {
    root.resize(1366, 768);
    manager.set_key_store(std::make_shared<test::FakeKeyStore>());
    manager.set_log_callback(this, [this](const SyncLogLine& logged) {
      const QString line = logged.message();
      std::lock_guard guard(mutex);
      lines << line;
    });
  }
  // Drains the pending lines while the mutex and the list still exist: they are declared after the
  // manager and so are destroyed before it.
  ~AutoSyncPanelTest() override { manager.wait_for_log(); }
  QStringList logged() {
    manager.wait_for_log();
    std::lock_guard guard(mutex);
    return lines;
  }
  static QString stored(const char* key) {
    return CloudSyncManager::get_cloud_setting(QString::fromLatin1(key), QString("<none>"))
        .value_or("");
  }

  test::TempProgramDir dir;
  QWidget root;
  CloudSyncManager manager{&root};
  std::mutex mutex;
  QStringList lines;
};

// The menu offers fixed intervals, shown by their seconds: 900 is 15 minutes and 86400 a day. An
// interval it does not offer, such as 600 or 120, is shown as five minutes, yet the manager keeps
// its own number until the user chooses.
TEST_F(AutoSyncPanelTest, TheMenuOpensOnTheStoredIntervalOrFiveMinutes) {
  test::LanguageGuard en("en");
  const struct {
    int stored;
    const char* shown;
  } cases[] = {{0, "Direct"},
               {86400, "Every day"},
               {600, "Every 5 minutes"},
               {120, "Every 5 minutes"},
               {900, "Every 15 minutes"}};
  for (const auto& c : cases) {
    manager.sync_interval = c.stored;
    AutoSyncPanel panel(&manager, &root);
    EXPECT_EQ(panel.shown_interval(), c.shown) << c.stored;
    // Showing a choice changes nothing.
    EXPECT_EQ(manager.sync_interval.load(), c.stored);
  }
}

// The choice is made by its position, not by its label, so it works in French as well: position 2
// gives 900 seconds and position 0 gives 0. Zero has a log line of its own instead of one naming 0
// seconds.
TEST_F(AutoSyncPanelTest, AChoiceIsStoredAndLoggedWithItsOwnSeconds) {
  test::LanguageGuard fr("fr");
  AutoSyncPanel panel(&manager, &root);
  EXPECT_EQ(panel.interval_labels().at(2), _("sync_15min"));
  panel.choose_interval(2);
  EXPECT_EQ(stored("sync_interval"), "900");
  EXPECT_EQ(manager.sync_interval.load(), 900);
  panel.choose_interval(0);
  EXPECT_EQ(stored("sync_interval"), "0");
  const QStringList log = logged();
  EXPECT_TRUE(log.contains(_("log_interval_seconds", {900})));
  EXPECT_TRUE(log.contains(_("log_interval_direct")));
}

TEST_F(AutoSyncPanelTest, TheSwitchStoresTheSettingAndStartsOneLoop) {
  test::LanguageGuard en("en");
  // Starts from off, so that the first set_switch(true) is a real change. The id and key are set
  // so that the loop has something to sync with.
  manager.auto_sync_enabled = false;
  manager.set_store_id(QString("s1"));
  manager.set_api_key(QString("key-1"));
  // The loop's cycles find nothing listening and do not wait between attempts.
  manager.set_server_url("http://127.0.0.1:1");
  manager.set_pause_function([](std::chrono::milliseconds) {});
  AutoSyncPanel panel(&manager, &root);
  EXPECT_FALSE(panel.switch_on());
  panel.set_switch(true);
  EXPECT_EQ(stored("auto_sync_enabled"), "1");
  panel.set_switch(false);
  EXPECT_EQ(stored("auto_sync_enabled"), "0");
  // Off and on again in quick succession: the loop from the first switch may still be running, and
  // the second must not add another beside it. The start line is logged from the loop, hence the
  // wait before the lines are counted.
  panel.set_switch(true);
  ASSERT_TRUE(test::wait_until([this] { return logged().contains(_("log_auto_sync_start")); }));
  const QStringList log = logged();
  EXPECT_EQ(log.count(_("log_auto_sync_status", {_("disabled")})), 1);
  EXPECT_EQ(log.count(_("log_auto_sync_start")), 1) << "a second loop";
  // Ends the loop before the fixture's members are destroyed.
  manager.stop();
}

TEST_F(AutoSyncPanelTest, TheLogCallbackGoesWithThePanel) {
  QStringList seen;
  std::mutex seen_mutex;
  {
    AutoSyncPanel panel(&manager, &root, [&](const SyncLogLine& logged) {
      const QString line = logged.message();
      std::lock_guard guard(seen_mutex);
      seen << line;
    });
    manager.add_log(LogText::plain("one"));
    // Waits inside the scope, so that "one" is delivered while the panel lives. "two" is logged
    // after the panel is gone and must not reach the callback, which refers to locals of this
    // test.
    manager.wait_for_log();
  }
  manager.add_log(LogText::plain("two"));
  manager.wait_for_log();
  std::lock_guard guard(seen_mutex);
  EXPECT_EQ(seen, QStringList{"one"});
}

TEST_F(AutoSyncPanelTest, FitsEveryScreenInArabicAndEnglish) {
  for (const QString lang : test::kAuditLanguages) {
    test::LanguageGuard language(lang);
    auto* layout = new QVBoxLayout(&root);
    auto* panel = new AutoSyncPanel(&manager, &root);
    layout->addWidget(panel);
    layout->addStretch(1);
    for (const QSize size : test::kAuditSizes) {
      ASSERT_TRUE(test::show_on_screen(&root, size));
      test::flush_events();
      test::expect_layout_clean(&root, (lang + " " + QString::number(size.width())).toStdString());
    }
    // A widget can hold one layout at a time, so both go before the next language builds its own.
    // The panel is rebuilt because its texts are taken in the language in force.
    delete panel;
    delete layout;
  }
}

}  // namespace
}  // namespace pos::cloud_ui
