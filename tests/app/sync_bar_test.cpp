#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTextEdit>
#include <thread>

#include "app/logic/sync_log_lines.h"
#include "app/pos_app.h"
#include "app_test_util.h"
#include "cloud/cloud_sync_manager.h"
#include "core/db.h"
#include "core/plugins.h"
#include "core/translator.h"
#include "support/language_guard.h"
#include "support/layout_audit.h"
#include "support/reading_order.h"
#include "support/shown_texts.h"
#include "support/temp_program_dir.h"
#include "ui/logic/bidi_text.h"
#include "ui/modal_window.h"

namespace pos {
namespace {

void add_sync_rows(int n) {
  auto conn = connect_db();
  conn.execute(
      "CREATE TABLE IF NOT EXISTS sync_log (id INTEGER PRIMARY KEY AUTOINCREMENT, message TEXT, "
      "created_at TIMESTAMP)");
  for (int i = 1; i <= n; ++i) {
    conn.execute("INSERT INTO sync_log (message) VALUES (?)",
                 {QString("[10:00:00] row %1").arg(i)});
  }
  conn.commit();
}

// Stored lines as the bar shows them, each in the interface's direction.
QStringList as_shown(const QStringList& rows) {
  QStringList shown;
  for (const QString& row : rows) shown << in_interface_direction(row);
  return shown;
}

// The full log's dialog, opened over the window; null when none opened.
ModalWindow* open_full_log(app::POSApp& window) {
  window.sync_bar()->show_full_sync_log();
  ModalStack* stack = modal_stack(&window);
  return stack && !stack->empty() ? dynamic_cast<ModalWindow*>(stack->top()) : nullptr;
}

class SyncBarTest : public ::testing::Test {
 protected:
  // An empty log after the start: the bar shows `ready` and no countdown.
  void show_ready_text(const char* ready);

  test::TempProgramDir dir_;
};

TEST_F(SyncBarTest, NewLinesFromAWorkerThreadReplaceTheOldest) {
  auto window = test::loaded_window(test::employee("admin", {}));
  ASSERT_TRUE(window->sync_bar());
  std::thread worker([&] {
    for (const char* m : {"first", "second", "third"})
      window->cloud_manager()->add_log(LogText::plain(m));
  });
  worker.join();
  ASSERT_TRUE(test::wait_until(
      [&] { return window->sync_bar()->log_label()->text().endsWith("] third"); }));
  const QStringList shown = window->sync_bar()->log_label()->text().split('\n');
  ASSERT_EQ(shown.size(), 2);
  EXPECT_TRUE(shown[0].endsWith("] second"));
  EXPECT_TRUE(shown[1].endsWith("] third"));
  // In Arabic, from the right.
  EXPECT_TRUE(QRegularExpression("^\u200F\u2067\\[\\d\\d:\\d\\d:\\d\\d\\] second$")
                  .match(shown[0])
                  .hasMatch())
      << shown[0].toStdString();
}

// This run's lines are kept typed: after a live language switch the rebuilt bar shows them in
// the new language with their own stamps, the key hidden, while the rows stay as written.
TEST_F(SyncBarTest, ThisRunsLinesFollowALiveLanguageSwitch) {
  add_sync_rows(2);
  auto window = test::loaded_window(test::employee("admin", {}));
  CloudSyncManager* const manager = window->cloud_manager();
  manager->set_api_key(QString("key-51c7"));
  manager->add_log(log_text("log_auto_sync_status", {log_text("enabled")}));
  manager->add_log(log_text("log_sync_error", {QString("refused key-51c7")}));
  ASSERT_TRUE(manager->wait_for_log());
  const auto shown = [&] { return window->sync_bar()->log_label()->text().split('\n'); };
  ASSERT_TRUE(test::wait_until([&] { return shown().last().contains("refused ***"); }));
  const QStringList arabic = shown();
  ASSERT_EQ(arabic.size(), 2);
  EXPECT_TRUE(arabic[0].endsWith("] ⚙️ المزامنة التلقائية: مفعّل"))
      << arabic[0].toStdString();
  const QStringList rows = read_latest_sync_log(2);
  EXPECT_EQ(as_shown(rows), arabic) << "the rows keep their stamped form";

  test::LanguageGuard english("en");
  window->refresh_ui();
  test::flush_events();
  const QStringList english_lines = shown();
  ASSERT_EQ(english_lines.size(), 2);
  EXPECT_EQ(english_lines[0],
            in_interface_direction(rows[0].left(11) + "⚙️ Auto Sync: Enabled"));
  EXPECT_EQ(english_lines[1],
            in_interface_direction(rows[1].left(11) + "❌ Sync error: \u2068refused ***\u2069"));
  EXPECT_EQ(read_latest_sync_log(2), rows) << "a switch rewrites no row";
}

// The sync that runs right after a login writes while the loading screen is up, before the bar
// exists: its lines are kept typed all the same, below the earlier run's newest stored line, and
// follow a live switch like any other line of this run.
TEST_F(SyncBarTest, LinesWrittenWhileLoadingFollowALiveLanguageSwitch) {
  add_sync_rows(2);
  app::POSApp::Options options;
  options.loading_step_ms = 60000;
  app::POSApp window(test::employee("admin", {}), options);
  ASSERT_EQ(window.sync_bar(), nullptr) << "the loading screen is up";
  CloudSyncManager* const manager = window.cloud_manager();
  manager->add_log(log_text("log_auto_sync_status", {log_text("enabled")}));
  ASSERT_TRUE(manager->wait_for_log());
  test::flush_events();
  window.finish_loading();
  test::flush_events();
  const auto shown = [&] { return window.sync_bar()->log_label()->text().split('\n'); };
  ASSERT_EQ(shown().size(), 2);
  EXPECT_EQ(shown()[0], in_interface_direction("[10:00:00] row 2"));
  EXPECT_TRUE(shown()[1].endsWith("] ⚙️ المزامنة التلقائية: مفعّل"))
      << shown()[1].toStdString();

  test::LanguageGuard english("en");
  window.refresh_ui();
  test::flush_events();
  ASSERT_EQ(shown().size(), 2);
  EXPECT_EQ(shown()[0], in_interface_direction("[10:00:00] row 2"))
      << "a line of an earlier run stays as stored";
  EXPECT_TRUE(shown()[1].endsWith("] ⚙️ Auto Sync: Enabled")) << shown()[1].toStdString();
}

// A line that starts with the information icon reads right to left in Arabic like the others,
// its time at the start: after a live switch from another language and after a restart, when
// the bar shows the stored line.
TEST_F(SyncBarTest, AnArabicLineThatStartsWithTheInformationIconReadsRightToLeft) {
  test::LanguageGuard english("en");
  {
    auto window = test::loaded_window(test::employee("admin", {}));
    CloudSyncManager* const manager = window->cloud_manager();
    manager->add_log(log_text("log_pull_no_new"));
    ASSERT_TRUE(manager->wait_for_log());
    const auto shown = [&] { return window->sync_bar()->log_label()->text().split('\n'); };
    ASSERT_TRUE(test::wait_until([&] { return shown().last().contains(QChar(0x2139)); }));
    translator().set_language("ar");
    window->refresh_ui();
    test::flush_events();
    ASSERT_TRUE(shown().last().endsWith(QString::fromUtf8("لا توجد منتجات جديدة للسحب من السيرفر")))
        << shown().last().toStdString();
    EXPECT_TRUE(shown().last().isRightToLeft()) << "after the switch";
    // The next line is stored as it is shown in Arabic.
    manager->add_log(log_text("log_pull_no_new"));
    ASSERT_TRUE(manager->wait_for_log());
  }
  auto window = test::loaded_window(test::employee("admin", {}));
  // The stored lines are shown from the event loop, as the bar is built.
  test::flush_events();
  const QStringList shown = window->sync_bar()->log_label()->text().split('\n');
  ASSERT_TRUE(shown.last().contains(QChar(0x2139))) << shown.last().toStdString();
  EXPECT_TRUE(shown.last().isRightToLeft()) << "after a restart";
}

// In Arabic every line reads from its time at the right, and a Latin name in it reads whole in
// its own order, its full stop after it: after a sync run in Arabic, after a live switch from
// English, and after a login, from the stored lines. In English the same line reads from its
// time at the left.
TEST_F(SyncBarTest, EveryLineReadsFromItsTimeInTheInterfaceDirectionItsNamesWhole) {
  const LogText line = log_text("log_customer_name_twice", {QString("Karim H.")});
  const auto shown_lines = [](app::POSApp& window) {
    return window.sync_bar()->log_label()->text().split('\n');
  };
  const auto reads_arabic = [](const QString& shown) {
    EXPECT_TRUE(test::reads_in_order(shown, {"[", "قائمة", "Karim", "لأكثر"}, true));
    EXPECT_TRUE(test::reads_in_order(shown, {"Karim", "H", "."}, false));
  };
  const auto wait_line = [&](app::POSApp& window) {
    ASSERT_TRUE(window.cloud_manager()->wait_for_log());
    ASSERT_TRUE(test::wait_until([&] { return shown_lines(window).last().contains("Karim"); }));
  };
  {
    SCOPED_TRACE("after a sync run in Arabic");
    auto window = test::loaded_window(test::employee("admin", {}));
    window->cloud_manager()->add_log(log_text("log_pull_no_new"));
    window->cloud_manager()->add_log(line);
    wait_line(*window);
    const QStringList shown = shown_lines(*window);
    ASSERT_EQ(shown.size(), 2);
    reads_arabic(shown[1]);
    EXPECT_TRUE(test::reads_in_order(shown[0], {"[", "لا", "السيرفر"}, true));
  }
  {
    SCOPED_TRACE("after a login in Arabic");
    auto window = test::loaded_window(test::employee("admin", {}));
    test::flush_events();
    const QStringList shown = shown_lines(*window);
    ASSERT_EQ(shown.size(), 2);
    ASSERT_TRUE(shown[1].contains("Karim")) << shown[1].toStdString();
    reads_arabic(shown[1]);
    EXPECT_TRUE(test::reads_in_order(shown[0], {"[", "لا", "السيرفر"}, true));
  }
  test::LanguageGuard english("en");
  auto window = test::loaded_window(test::employee("admin", {}));
  window->cloud_manager()->add_log(line);
  wait_line(*window);
  {
    SCOPED_TRACE("in English");
    const QString shown = shown_lines(*window).last();
    EXPECT_TRUE(test::reads_in_order(shown, {"[", "The", "Karim", "more"}, false));
    EXPECT_TRUE(test::reads_in_order(shown, {"Karim", "H", "."}, false));
  }
  translator().set_language("ar");
  window->refresh_ui();
  test::flush_events();
  {
    SCOPED_TRACE("after a live switch to Arabic");
    const QString shown = shown_lines(*window).last();
    ASSERT_TRUE(shown.contains("قائمة")) << shown.toStdString();
    reads_arabic(shown);
  }
}

TEST_F(SyncBarTest, CountdownReachesTheLabelFromTheSyncThread) {
  auto window = test::loaded_window(test::employee("admin", {}));
  std::thread worker([&] { window->update_sync_countdown("Next Sync: 12s"); });
  worker.join();
  ASSERT_TRUE(test::wait_until(
      [&] { return window->sync_bar()->countdown_label()->text() == "Next Sync: 12s"; }));
}

TEST_F(SyncBarTest, StartsWithTheLastTwoStoredLines) {
  add_sync_rows(5);
  auto window = test::loaded_window(test::employee("admin", {}));
  // Without a store the manager's start-up writes no line of its own.
  test::wait_until([&] { return window->sync_bar()->log_label()->text().contains("row 5"); });
  const QStringList shown = window->sync_bar()->log_label()->text().split('\n');
  ASSERT_EQ(shown.size(), 2);
  EXPECT_EQ(shown[0], in_interface_direction("[10:00:00] row 4"));
  EXPECT_EQ(shown[1], in_interface_direction("[10:00:00] row 5"));
}

TEST_F(SyncBarTest, ManagerStartsOncePerWindowNotOnRebuild) {
  auto window = test::loaded_window(test::employee("admin", {}));
  CloudSyncManager* const manager = window->cloud_manager();
  window->refresh_ui();
  window->refresh_ui();
  ASSERT_TRUE(window->cloud_manager()->wait_for_log());
  test::flush_events();
  EXPECT_EQ(window->cloud_manager(), manager);
  ASSERT_TRUE(window->sync_bar());
  EXPECT_EQ(window->sync_bar()->height(), 40) << "a rebuilt bar starts collapsed";
}

TEST_F(SyncBarTest, ToggleExpandsThenCollapses) {
  auto window = test::loaded_window(test::employee("admin", {}));
  window->show();
  test::flush_events();
  window->sync_bar()->toggle_sync_bar();
  test::flush_events();
  EXPECT_EQ(window->sync_bar()->height(), 75);
  EXPECT_EQ(window->sync_bar()->toggle_button()->text(), QString::fromUtf8("🔽"));
  window->sync_bar()->toggle_sync_bar();
  test::flush_events();
  EXPECT_EQ(window->sync_bar()->height(), 40);
  EXPECT_EQ(window->sync_bar()->toggle_button()->text(), QString::fromUtf8("🔼"));
}

TEST_F(SyncBarTest, NoBarWhileTheFeatureIsOff) {
  set_plugin_local_state("cloud_sync", false);
  auto window = test::loaded_window(test::employee("admin", {}));
  EXPECT_EQ(window->sync_bar(), nullptr);
  window->update_sync_notification(LogText::plain("dropped"));
  window->update_sync_countdown("dropped");
  test::flush_events();
  EXPECT_EQ(window->sync_bar(), nullptr);
}

TEST_F(SyncBarTest, FullLogShowsTheLatest200OldestFirst) {
  add_sync_rows(250);
  auto window = test::loaded_window(test::employee("admin", {}));
  ModalWindow* dialog = open_full_log(*window);
  ASSERT_TRUE(dialog);
  auto* text = dialog->findChild<QTextEdit*>();
  ASSERT_TRUE(text);
  EXPECT_TRUE(text->isReadOnly());
  const QStringList lines = text->toPlainText().split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 200);
  EXPECT_EQ(lines.first(), "[10:00:00] row 51");
  EXPECT_EQ(lines.last(), "[10:00:00] row 250");
  dialog->close_modal();
}

TEST_F(SyncBarTest, FullLogSpeaksTheInterfaceLanguage) {
  add_sync_rows(1);
  const std::pair<const char*, const char*> cases[] = {{"en", "Cloud Sync Log"},
                                                       {"fr", "Journal de synchronisation cloud"}};
  for (const auto& [lang, title] : cases) {
    test::LanguageGuard guard(lang);
    auto window = test::loaded_window(test::employee("admin", {}));
    ModalWindow* dialog = open_full_log(*window);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->lbl_title()->text(), title);
    EXPECT_EQ(test::arabic_texts(dialog), QStringList()) << lang;
    dialog->close_modal();
  }
}

TEST_F(SyncBarTest, FullLogFitsEveryTillScreen) {
  add_sync_rows(30);
  test::on_every_till_screen(test::employee("admin", {}), [](app::POSApp& window) {
    // The page beneath finishes its layout from the event loop, later on a loaded machine: the
    // dialog is judged over the settled page, not over one still fitting its grid.
    ASSERT_TRUE(test::wait_layout_settled(&window))
        << test::audit_layout(&window).join('\n').toStdString();
    ModalWindow* dialog = open_full_log(window);
    ASSERT_TRUE(dialog);
    test::expect_layout_clean(&window, "full sync log");
    dialog->close_modal();
  });
}

// The ready text reads in the interface language, in reading order.
TEST_F(SyncBarTest, ReadyTextWhenTheLogIsEmpty) {
  const std::pair<const char*, const char*> cases[] = {{"ar", "جاهز للمزامنة ..."},
                                                       {"en", "Ready to sync..."}};
  for (const auto& [lang, ready] : cases) {
    SCOPED_TRACE(lang);
    test::LanguageGuard guard(lang);
    show_ready_text(ready);
  }
}

void SyncBarTest::show_ready_text(const char* ready) {
  set_plugin_local_state("cloud_sync", false);
  auto window = test::loaded_window(test::employee("admin", {}));
  set_plugin_local_state("cloud_sync", true);
  ASSERT_TRUE(window->cloud_manager()->wait_for_log());
  {
    auto conn = connect_db();
    if (conn.table_exists("sync_log")) conn.execute("DELETE FROM sync_log");
    conn.commit();
  }
  window->refresh_ui();
  test::flush_events();
  ASSERT_TRUE(window->sync_bar()->log_label());
  EXPECT_EQ(window->sync_bar()->log_label()->text(),
            in_interface_direction(QString::fromUtf8(ready)));
  EXPECT_EQ(window->sync_bar()->countdown_label()->text(), "");
}

}  // namespace
}  // namespace pos
