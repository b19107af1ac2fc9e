// Automatic backups and the factory reset's work: when a backup is due, how many stay, which
// folders are refused, and the order in which the reset holds writers, wipes and clears.
#include "settings/logic/auto_backup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/background_writers.h"
#include "core/db.h"
#include "core/translator.h"
#include "settings/logic/factory_reset.h"
#include "settings_fixture.h"
#include "support/test_clock.h"

namespace pos::test {
namespace {

// Runs the automatic backup on a real folder under a clock the tests move by hand, and the factory
// reset on a small filled database. The clock supplies the time in each backup's name, so the
// tests can tell from file names alone what was made, kept or removed. For the reset, the pause
// and resume callbacks and the server step write into one list, which shows their order. Small
// tables in between cover which folders are refused and which rows the choices become.
class AutoBackupTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    folder = dir->file("backups");
    QDir().mkpath(folder);
    store("auto_backup", "1");
    store("backup_interval", "1hour");
    // The spaces are deliberate: the backups must still land in the trimmed folder.
    store("backup_path", "  " + folder + " ");
  }
  // The names hold date and time from year down to second, so sorting by name sorts by age: first
  // is the oldest, last the newest. The pattern ends in .db, which leaves out working files.
  QStringList backups() const {
    return QDir(folder).entryList({"pos_autobackup_*.db"}, QDir::Files, QDir::Name);
  }
  QString folder;
  TestClock clock{QDateTime(QDate(2026, 1, 15), QTime(9, 30, 5))};
};

TEST_F(AutoBackupTest, OneWhenDueNoneBeforeTheIntervalIsOver) {
  struct Step {
    qint64 advance;
    bool runs;
  };
  // First look: none there yet. Then one hour between backups.
  const std::vector<Step> steps = {{0, true}, {60, false},   {3600 - 61, false},
                                   {1, true}, {3599, false}, {2, true}};
  int expected = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    clock.advance(steps[i].advance);
    const auto run = settings::run_auto_backup_if_due();
    EXPECT_EQ(run.ran, steps[i].runs) << i;
    // A run with nothing to do is a success too: ran is false while ok stays true.
    EXPECT_TRUE(run.ok) << run.error.toStdString();
    if (steps[i].runs) ++expected;
    EXPECT_EQ(backups().size(), expected) << i;
  }
  EXPECT_EQ(backups().first(), "pos_autobackup_20260115_093005.db");
}

TEST_F(AutoBackupTest, KeepsTheTenNewestAndNoOtherFiles) {
  // Shares the prefix of a backup but has neither a time nor the .db ending, so pruning must pass
  // it by.
  QFile other(folder + "/pos_autobackup_notes.txt");
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.close();
  // Thirteen hourly runs go from 09:30:05 to 21:30:05. Keeping ten drops those of 09, 10 and 11
  // o'clock, so the oldest left is 12:30:05.
  for (int i = 0; i < 13; ++i) {
    ASSERT_TRUE(settings::run_auto_backup_if_due().ran) << i;
    clock.advance(3600);
  }
  const QStringList kept = backups();
  ASSERT_EQ(kept.size(), 10);
  EXPECT_EQ(kept.first(), "pos_autobackup_20260115_123005.db");
  EXPECT_EQ(kept.last(), "pos_autobackup_20260115_213005.db");
  EXPECT_TRUE(QFileInfo::exists(folder + "/pos_autobackup_notes.txt"));
}

// A backup killed half-way leaves its working file, as large as the database, under a name of
// its own; one per kill would pile up.
TEST_F(AutoBackupTest, TheNextRunRemovesWhatKilledRunsLeftAndNothingElse) {
  const QStringList leftovers = {
      "pos_autobackup_20260114_093005.db.part", "pos_autobackup_20260114_093005.db.part-journal",
      "pos_autobackup_20260113_120000.db.part",
      // SQLite's files beside a working file killed in WAL mode.
      "pos_autobackup_20260113_120000.db.part-wal", "pos_autobackup_20260113_120000.db.part-shm"};
  // Each name misses the pattern of a leftover in some way: no time in it, another prefix, or
  // something after the ending. A looser match in the cleanup would delete files that are not its
  // own.
  const QStringList kept = {"pos_autobackup_notes.db.part",
                            "shop.db.part",
                            "pos_autobackup_20260114_093005.db.part.old",
                            "pos_autobackup_20260114_093005.db.part-wal.old",
                            "shop.db.part-wal",
                            "pos_system.db.restoring"};
  for (const QString& name : leftovers + kept) {
    QFile f(folder + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("half a backup");
  }
  const auto run = settings::run_auto_backup_if_due();
  ASSERT_TRUE(run.ok) << run.error.toStdString();
  for (const QString& name : leftovers)
    EXPECT_FALSE(QFileInfo::exists(folder + "/" + name)) << name.toStdString();
  for (const QString& name : kept)
    EXPECT_TRUE(QFileInfo::exists(folder + "/" + name)) << name.toStdString();
  // The leftovers carry earlier times but do not count as backups, so this run was due and its
  // file is the only one.
  EXPECT_EQ(backups(), QStringList{"pos_autobackup_20260115_093005.db"});
}

// Runs killed between their backup and the pruning leave more than ten; the next run takes the
// oldest away at its start, also when no backup is due yet.
TEST_F(AutoBackupTest, EveryRunPrunesAtItsStartDueOrNot) {
  for (int i = 0; i < 12; ++i) {
    // Builds the names with auto_backup_name, the oldest first, one hour apart. The newest, made
    // with i = 11, is still less than an hour old, so no backup is due.
    QFile f(folder + "/" + settings::auto_backup_name(clock.now().addSecs(-3600 * (12 - i) + 60)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  ASSERT_EQ(backups().size(), 12);
  const auto run = settings::run_auto_backup_if_due();
  EXPECT_FALSE(run.ran) << "the newest is a minute old";
  const QStringList kept = backups();
  ASSERT_EQ(kept.size(), 10);
  // The files of i = 0 and i = 1 are pruned. The oldest left is that of i = 2, whose time is 12 -
  // 2 = 10 hours back, plus a minute.
  EXPECT_EQ(kept.first(), settings::auto_backup_name(clock.now().addSecs(-3600 * 10 + 60)));
}

TEST_F(AutoBackupTest, OffOrUnusableFolders) {
  // The error is compared as English text further down, so the language is fixed first.
  translator().set_language("en");
  store("auto_backup", "0");
  EXPECT_FALSE(settings::run_auto_backup_if_due().ran);
  store("auto_backup", "1");
  for (const QString& bad : {QString(), QString("   "), dir->file("missing")}) {
    store("backup_path", bad);
    const auto run = settings::run_auto_backup_if_due();
    // Switched on with an unusable folder, the run counts as tried and failed, unlike the
    // switched-off case, which does not run at all. A blank path leads to no default folder.
    EXPECT_TRUE(run.ran);
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.error, "Automatic backup needs an existing folder that can be written to.");
  }
  translator().set_language("ar");
}

TEST(AutoBackupChoice, RefusedOnlyWhileSwitchedOn) {
  TempProgramDir dir;
  QDir().mkpath(dir.file("ro"));
  QFile::setPermissions(dir.file("ro"), QFile::ReadOwner | QFile::ExeOwner);
  struct Case {
    bool on;
    QString folder;
    bool refused;
  };
  // For root the folder without write permission can still be written to, so the expected answer
  // for it turns round.
  const bool root = QFileInfo(dir.file("ro")).isWritable();  // root writes everywhere
  const std::vector<Case> cases = {
      {false, "", false},
      {false, dir.file("missing"), false},
      {true, "", true},
      {true, "  ", true},
      {true, dir.file("missing"), true},
      {true, dir.file("ro"), !root},
      {true, " " + dir.path() + " ", false},
  };
  for (const Case& c : cases) {
    // The refusal is an optional: a value means refused, an empty one means the choice may be
    // saved.
    EXPECT_EQ(settings::auto_backup_refusal(c.on, c.folder).has_value(), c.refused)
        << c.on << " " << c.folder.toStdString();
  }
  QFile::setPermissions(dir.file("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(AutoBackupChoice, RowsHoldTheKnownIntervalAndTheTrimmedFolder) {
  // The rows come in a fixed order of switch, interval and folder, and are checked by position. An
  // interval that is not on offer becomes 1day.
  const auto rows = settings::auto_backup_rows(true, "every now and then", "  /x  ");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].value, "1");
  EXPECT_EQ(rows[1].value, "1day");
  EXPECT_EQ(rows[2].value, "/x");
  EXPECT_EQ(settings::auto_backup_rows(false, "3hours", "")[1].value, "3hours");
}

// ---------------------------------------------------------------- factory reset's work

class ResetWorkTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    translator().set_language("en");
    auto conn = connect_db();
    conn.execute("INSERT INTO products (barcode, name) VALUES ('1', 'kept?')");
    // The expense is needed by the failing-clear test: its trigger fires per deleted row, so an
    // empty table would let the clear succeed.
    conn.execute("INSERT INTO expenses (title, amount) VALUES ('rent', 5)");
    conn.commit();
    writer =
        register_background_writer({[this] { seen << "pause"; }, [this] { seen << "resume"; }});
  }
  void TearDown() override {
    // The callbacks hold a pointer to this fixture, so they must be taken off before it is
    // destroyed, or a later reset would call into a dead object.
    unregister_background_writer(writer);
    translator().set_language("ar");
    SettingsTest::TearDown();
  }
  static int products() { return connect_db().scalar("SELECT COUNT(*) FROM products").toInt(); }
  QStringList seen;
  int writer = 0;
};

TEST_F(ResetWorkTest, HoldsTheWritersBeforeTheWipeAndKeepsThemHeldAfterAClear) {
  struct Case {
    const char* name;
    bool ask_server;
    settings::ServerWipe wipe;
    QString note;
  };
  const std::vector<Case> cases = {
      {"no server", false, {}, "and server data was not cleared"},
      {"server wiped", true, {true, ""}, "and server data was cleared successfully"},
      {"server refused", true, {false, "HTTP 403"}, "but failed to clear server data (HTTP 403)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seen.clear();
    // Left empty when there is no server to ask; perform_reset must then skip that step and say so
    // in its note.
    std::function<settings::ServerWipe()> wipe;
    if (c.ask_server) {
      wipe = [&] {
        seen << "wipe";
        // Products must still be there at this moment, which proves the server is asked before the
        // local rows go.
        EXPECT_GT(products(), 0) << "the server goes first";
        return c.wipe;
      };
    }
    const auto out = settings::perform_reset(wipe);
    EXPECT_TRUE(out.cleared);
    EXPECT_EQ(out.server_note, c.note);
    // The local data is cleared even when the server answers with a refusal; only the note
    // differs.
    EXPECT_EQ(products(), 0);
    // No resume appears in the list: after a successful clear the writers stay paused.
    EXPECT_EQ(seen, c.ask_server ? QStringList({"pause", "wipe"}) : QStringList({"pause"}));
    auto conn = connect_db();
    // The clear emptied the table, so the next round needs a new row for its own check inside the
    // server step.
    conn.execute("INSERT INTO products (barcode, name) VALUES ('1', 'again')");
    conn.commit();
  }
}

TEST_F(ResetWorkTest, AFailedClearKeepsTheDataAndLetsTheWritersGoOn) {
  {
    auto conn = connect_db();
    // Makes the clear fail on one table, with an error raised by SQLite itself.
    conn.execute(
        "CREATE TRIGGER keep_expenses BEFORE DELETE ON expenses "
        "BEGIN SELECT RAISE(ABORT, 'expenses are locked'); END");
    conn.commit();
  }
  const auto out = settings::perform_reset([] { return settings::ServerWipe{true, ""}; });
  EXPECT_FALSE(out.cleared);
  // The failure concerns expenses, yet the product is still there as well: the clear is undone as
  // a whole.
  EXPECT_EQ(products(), 1);
  // The data stays in use after a failed clear, so the writers must be resumed.
  EXPECT_EQ(seen, (QStringList{"pause", "resume"}));
}

}  // namespace
}  // namespace pos::test
