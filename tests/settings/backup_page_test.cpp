// The backup page on screen: its layout, the instant backup, the restore and the factory reset
// with their questions, the busy overlay, the boxes and the end of the process.
#include "settings/backup_page.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <memory>

#include "core/background_writers.h"
#include "core/database_backup.h"
#include "core/db.h"
#include "core/translator.h"
#include "settings/auto_backup_card.h"
#include "settings/busy_overlay.h"
#include "settings/settings_tab.h"
#include "support/database_file.h"
#include "support/layout_audit.h"
#include "support/shown_boxes.h"
#include "support/temp_program_dir.h"
#include "support/test_clock.h"
#include "support/widget_test_util.h"
#include "ui/save_dialog.h"

namespace pos::settings_ui {
namespace {

using test::flush_events;

// The fixture runs a real backup page inside a SettingsTab on a temporary program folder and
// records what the page does to the world around it. A test calls open(), starts a backup, restore
// or reset, and passes wait_for_outcome() the number of boxes it expects by then. Message boxes
// land in shown, exit codes in exits, and the calls to one registered background writer in
// writers, so the order of events can be compared as plain lists.
class BackupPageTest : public ::testing::Test {
 protected:
  // The temporary folder comes first because the database is reached through it. Ending the
  // process is replaced by a recorder, since a successful restore or reset would otherwise take
  // the test program down with it.
  void SetUp() override {
    dir = std::make_unique<test::TempProgramDir>(true);
    admin.username = "admin";
    admin.role = "admin";
    set_process_end_for_tests([this](int status) { exits.push_back(status); });
    writer = register_background_writer(
        {[this] { writers << "pause"; }, [this] { writers << "resume"; }});
  }
  // The hooks hold lambdas that refer to this fixture or to a test's locals, so they are taken
  // away before those go. The window goes before the folder, while the database its widgets use is
  // still there.
  void TearDown() override {
    unregister_background_writer(writer);
    set_process_end_for_tests(nullptr);
    set_save_path_asker(nullptr);
    set_server_reset_hook(nullptr);
    window.reset();
    flush_events();
    translator().set_language("ar");
    dir.reset();
  }
  // The language is set before the widgets are built, so their texts and direction follow it.
  // Calling this again replaces the window, after which tab and page pointers from an earlier call
  // are dead. The result is null if the current page is not a BackupPage.
  BackupPage* open(const QString& lang) {
    translator().set_language(lang);
    window = std::make_unique<QWidget>();
    window->resize(1366, 768);
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    tab = new SettingsTab(window.get(), admin);
    layout->addWidget(tab);
    window->show();
    tab->switch_subtab("backup");
    flush_events();
    return qobject_cast<BackupPage*>(tab->current_page());
  }
  // Waits for the worker behind the overlay to hand its outcome back.
  void wait_for_outcome(size_t boxes) {
    // The number is the total since the test began, questions included: a factory reset with two
    // questions and one result waits for 3. A failed ASSERT leaves only this helper and not the
    // calling test, so several tests check the count again before they index the boxes.
    ASSERT_TRUE(test::wait_until([&] { return shown.boxes.size() >= boxes; }));
    flush_events();
    EXPECT_EQ(window->findChild<BusyOverlay*>(), nullptr);
  }
  // Counts through connect_db() at the time of the call, so after a restore it sees the file that
  // is then in place.
  static int products() { return connect_db().scalar("SELECT COUNT(*) FROM products").toInt(); }

  std::unique_ptr<test::TempProgramDir> dir;
  test::ShownBoxes shown;
  UserData admin;
  std::unique_ptr<QWidget> window;
  SettingsTab* tab = nullptr;
  std::vector<int> exits;
  QStringList writers;
  int writer = 0;
};

TEST_F(BackupPageTest, FitsTheTillScreens) {
  for (const test::AuditCase& c : test::audit_cases()) {
    const test::AuditCaseScope scope(c);
    open(c.language);
    ASSERT_TRUE(test::show_on_screen(window.get(), c.size));
    // The factory-reset card at the foot of the page too.
    QWidget* reset = window->findChild<QWidget*>("reset_frame");
    ASSERT_TRUE(reset);
    // Walks up through the parents and scrolls each enclosing scroll area, so that the card is in
    // view when the layout is checked.
    for (QWidget* p = reset; p; p = p->parentWidget()) {
      if (auto* area = qobject_cast<QScrollArea*>(p)) area->ensureWidgetVisible(reset);
    }
    test::expect_layout_clean(window.get(), c.name());
  }
}

TEST_F(BackupPageTest, TheInstantBackupCardStandsAtTheStartSide) {
  for (const char* lang : {"ar", "en"}) {
    open(lang);
    const int backup_x =
        window->findChild<QWidget*>("backup_card")->mapTo(window.get(), QPoint()).x();
    const int import_x =
        window->findChild<QWidget*>("import_card")->mapTo(window.get(), QPoint()).x();
    // Both positions are in window coordinates, as the cards may have different parents. English
    // wants the backup card further left; for Arabic the comparison has to be false.
    EXPECT_EQ(backup_x < import_x, QString(lang) == "en") << lang;
  }
}

TEST_F(BackupPageTest, InstantBackupOffersTheTimedNameAndWritesTheChosenFile) {
  // The fixed clock makes the offered name predictable: 15 January 2026 at 09:30:05 gives
  // 20260115_093005.
  test::TestClock clock(QDateTime(QDate(2026, 1, 15), QTime(9, 30, 5)));
  BackupPage* page = open("en");
  QString offered;
  // Chosen without an extension on purpose: the page has to add .db, so the box and the file check
  // below both look for mine.db.
  const QString chosen = dir->file("mine");
  set_save_path_asker([&](QWidget*, const QString&, const QString& name) {
    offered = name;
    return chosen;
  });
  page->perform_instant_backup();
  wait_for_outcome(1);
  EXPECT_EQ(offered, "pos_backup_20260115_093005.db");
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].text, "Backup created successfully at:\n" + chosen + ".db");
  EXPECT_TRUE(check_database_file(chosen + ".db").ok);
  EXPECT_TRUE(writers.isEmpty()) << "a backup holds no writer";
}

TEST_F(BackupPageTest, NoDatabaseSaysSoWithoutADialogAndTheLiveFileIsRefused) {
  BackupPage* page = open("en");
  bool asked = false;
  // This asker answers with the path of the live database, a target the backup must refuse with an
  // error box. The flag tells whether the dialog was reached at all.
  set_save_path_asker([&](QWidget*, const QString&, const QString&) {
    asked = true;
    return db_path();
  });
  page->perform_instant_backup();
  wait_for_outcome(1);
  EXPECT_TRUE(asked);
  EXPECT_EQ(shown.boxes[0].kind, MessageKind::Error);
  EXPECT_TRUE(shown.boxes[0].text.startsWith("Backup failed: "))
      << shown.boxes[0].text.toStdString();

  asked = false;
  // Cached connections are let go before the file is removed, so that none keeps the old database
  // open. SQLite's write-ahead log may leave -wal and -shm files beside it, and these go too.
  drop_cached_connections();
  for (const char* side : {"", "-wal", "-shm"}) QFile::remove(db_path() + side);
  page->perform_instant_backup();
  flush_events();
  // The check for a database comes before the question for a path, so the asker must not have run
  // this time.
  EXPECT_FALSE(asked);
  ASSERT_EQ(shown.boxes.size(), 2u);
  EXPECT_EQ(shown.boxes[1].text, "Database not found!");
}

TEST_F(BackupPageTest, RestoreOfAGoodFileHoldsTheWritersThenEndsTheProgram) {
  {
    // The row exists when the backup is taken and is deleted afterwards. A count of 1 at the end
    // can therefore only come from the restored file.
    auto conn = connect_db();
    conn.execute("INSERT INTO products (barcode, name) VALUES ('1', 'from the backup')");
    conn.commit();
  }
  ASSERT_TRUE(backup_database(dir->file("b.db")).ok);
  {
    auto conn = connect_db();
    conn.execute("DELETE FROM products");
    conn.commit();
  }
  BackupPage* page = open("en");
  // restore_from() starts past the question that perform_restore_backup() asks, so the first box
  // here is already the outcome.
  page->restore_from(dir->file("b.db"));
  wait_for_outcome(1);
  EXPECT_EQ(shown.boxes[0].text, "Data restored successfully. Please restart the application");
  // The braces make a list with the single exit code 0, so this also fails if the program was
  // ended twice.
  EXPECT_EQ(exits, std::vector<int>{0});
  // No resume follows the pause: the program is about to end, and a writer let loose again could
  // write into the restored data.
  EXPECT_EQ(writers, QStringList{"pause"});
  EXPECT_EQ(products(), 1);
}

TEST_F(BackupPageTest, RestoreOfABadFileSaysWhyAndGoesOn) {
  QFile bad(dir->file("bad.db"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // One page of the letter x lacks the header text with which an SQLite file begins, so the file
  // is refused before its contents matter.
  bad.write(QByteArray(4096, 'x'));
  // Closing flushes the buffered bytes, so the restore reads the whole file.
  bad.close();
  BackupPage* page = open("en");
  page->restore_from(dir->file("bad.db"));
  wait_for_outcome(1);
  EXPECT_EQ(shown.boxes[0].kind, MessageKind::Error);
  EXPECT_EQ(shown.boxes[0].text,
            "Failed to restore data: The file is not a database or is incomplete.");
  EXPECT_TRUE(exits.empty());
}

// A backup whose table pages are scribbled over: SQLite reports a hundred problems in it.
QString damaged_backup(const test::TempProgramDir& dir) {
  {
    auto conn = connect_db();
    // Many rows with names of more than 50 characters make the table fill enough pages for the
    // loop below, which needs at least 60 in the file.
    for (int i = 0; i < 3000; ++i) {
      conn.execute("INSERT INTO products (barcode, name) VALUES (?, ?)",
                   {QString::number(i), QString(50, 'p') + QString::number(i)});
    }
    conn.commit();
  }
  const QString path = dir.file("damaged.db");
  // EXPECT is used here because the ASSERT macros return without a value and so do not compile in
  // a function that returns a QString.
  EXPECT_TRUE(backup_database(path).ok);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadWrite));
  QByteArray bytes = file.readAll();
  // The products were written last: the last pages are theirs, far from the schema's.
  const qsizetype pages = bytes.size() / 4096;
  // Steps of 3 over the last 60 pages hit 20 of them and leave the neighbours whole.
  for (qsizetype page = pages - 60; page < pages; page += 3) {
    // On an SQLite leaf page the cell pointers start at byte 8, two bytes each, so this overwrites
    // them from the seventh on. Each then reads 0x7f7f, which is 32639 and lies outside a page of
    // 4096 bytes.
    for (int i = 20; i < 120; ++i) bytes[page * 4096 + i] = char(0x7f);
  }
  // Reading left the position at the end; without going back the bytes would be appended and the
  // damaged pages would not replace the good ones.
  file.seek(0);
  file.write(bytes);
  file.close();
  return path;
}

TEST_F(BackupPageTest, RestoreOfADamagedFileShowsItsFirstProblemAndCountsTheRestWhichTheLogKeeps) {
  const QString path = damaged_backup(*dir);
  const QStringList problems = test::file_integrity(path).split('\n').mid(1);  // after the heading
  // Proves that the damage took, and guards the call to first() below, which needs a list that is
  // not empty.
  ASSERT_GT(problems.size(), 10) << test::file_integrity(path).toStdString();
  BackupPage* page = open("en");
  // Capturing starts before the restore because the report is written while it runs. With 100
  // problems the box would show the first and count 99 more, while the log must hold all 100 in
  // order.
  testing::internal::CaptureStderr();
  page->restore_from(path);
  wait_for_outcome(1);
  const QString log = QString::fromStdString(testing::internal::GetCapturedStderr());
  EXPECT_EQ(shown.boxes[0].kind, MessageKind::Error);
  EXPECT_EQ(shown.boxes[0].text,
            "Failed to restore data: The file is damaged (" + problems.first() +
                ")\nFurther problems: " + QString::number(problems.size() - 1) +
                ". The whole report is in the program's log.");
  EXPECT_TRUE(log.contains(problems.join('\n'))) << log.left(300).toStdString();
  EXPECT_TRUE(exits.empty());
}

TEST_F(BackupPageTest, RestoreAnsweredNoChangesNothing) {
  BackupPage* page = open("en");
  shown.answer_yes = false;
  // This entry asks first. A refusal starts no worker, so flushing the events is enough and the
  // question stays the only box.
  page->perform_restore_backup();
  flush_events();
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].kind, MessageKind::YesNo);
  EXPECT_EQ(shown.boxes[0].text,
            "Are you sure? Restoring a backup will completely replace the current data.");
}

TEST_F(BackupPageTest, FactoryResetWipesTheServerAfterHoldingTheWritersThenClearsAndEnds) {
  {
    auto conn = connect_db();
    conn.execute("INSERT INTO products (barcode, name) VALUES ('1', 'p')");
    conn.commit();
  }
  set_server_reset_hook([this](CloudSyncManager*) {
    writers << "wipe";
    return settings::ServerWipe{true, ""};
  });
  open("en");
  tab->factory_reset();
  wait_for_outcome(3);
  ASSERT_EQ(shown.boxes.size(), 3u);
  EXPECT_EQ(shown.boxes[0].title, "Severe Warning");
  EXPECT_EQ(shown.boxes[1].title, "Server Confirmation");
  EXPECT_EQ(shown.boxes[2].text,
            "Store data cleared successfully and server data was cleared successfully.\n"
            "Please restart the application");
  EXPECT_EQ(writers, (QStringList{"pause", "wipe"}));
  EXPECT_EQ(products(), 0);
  EXPECT_EQ(exits, std::vector<int>{0});
}

TEST_F(BackupPageTest, FactoryResetWithAFailedClearKeepsTheDataAndTheProgram) {
  {
    auto conn = connect_db();
    conn.execute("INSERT INTO products (barcode, name) VALUES ('1', 'p')");
    conn.execute("INSERT INTO expenses (title, amount) VALUES ('rent', 5)");
    // The trigger makes a delete from expenses fail, so the clearing breaks off part of the way
    // through.
    conn.execute(
        "CREATE TRIGGER keep_expenses BEFORE DELETE ON expenses "
        "BEGIN SELECT RAISE(ABORT, 'expenses are locked'); END");
    conn.commit();
  }
  open("en");
  tab->factory_reset();
  wait_for_outcome(3);
  EXPECT_EQ(shown.boxes[2].kind, MessageKind::Error);
  EXPECT_EQ(shown.boxes[2].text, "Failed to clear local data.");
  // The product has to survive although only expenses is locked: the clearing takes effect as a
  // whole or not at all.
  EXPECT_EQ(products(), 1);
  // Here the program goes on, so the paused writer must be resumed, unlike after a successful
  // reset.
  EXPECT_EQ(writers, (QStringList{"pause", "resume"}));
  EXPECT_TRUE(exits.empty());
}

TEST_F(BackupPageTest, FactoryResetCancelledAtTheFirstQuestionAsksNoMore) {
  open("en");
  shown.answer_yes = false;
  tab->factory_reset();
  flush_events();
  EXPECT_EQ(shown.boxes.size(), 1u);
  // Writers are held only once the questions are answered; a cancelled reset must not have paused
  // them.
  EXPECT_TRUE(writers.isEmpty());
}

TEST_F(BackupPageTest, TheAutomaticCardRefusesAnUnusableFolderAndSavesTheFallback) {
  {
    auto conn = connect_db();
    // An interval the card does not know, to see what it falls back to when saving.
    conn.execute("UPDATE settings SET value='fortnightly' WHERE key='backup_interval'");
    conn.commit();
  }
  BackupPage* page = open("en");
  AutoBackupCard* card = page->auto_card();
  EXPECT_FALSE(card->interval_shown());
  window->findChild<QCheckBox*>("auto_backup_check")->setChecked(true);
  EXPECT_TRUE(card->interval_shown());

  window->findChild<QLineEdit*>("backup_path_ent")->setText(dir->file("missing"));
  card->save_auto_backup_settings();
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].kind, MessageKind::Warning);
  // The tick alone stores nothing, and a refused folder stops the whole save, so the setting still
  // reads 0.
  EXPECT_EQ(get_setting("auto_backup"), "0");

  // The spaces around the valid path must be trimmed before it is checked and stored.
  window->findChild<QLineEdit*>("backup_path_ent")->setText("  " + dir->path() + " ");
  card->save_auto_backup_settings();
  ASSERT_EQ(shown.boxes.size(), 2u);
  EXPECT_EQ(shown.boxes[1].text, "Backup settings saved successfully");
  EXPECT_EQ(get_setting("auto_backup"), "1");
  // The unknown fortnightly has been replaced by the fallback with this save.
  EXPECT_EQ(get_setting("backup_interval"), "1day");
  EXPECT_EQ(get_setting("backup_path"), dir->path());
}

}  // namespace
}  // namespace pos::settings_ui
