// An automatic backup killed at any moment: the next run leaves no working file of it, none of
// the files SQLite makes beside one, and no more than the kept number of backups. The test
// re-runs its own executable as a child that takes backups in a loop until it is killed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <iostream>

#include "core/db.h"
#include "settings/logic/auto_backup.h"
#include "support/crash_child.h"
#include "support/database_file.h"
#include "support/temp_program_dir.h"
#include "support/test_clock.h"

namespace pos::test {
namespace {

constexpr const char* kChildEnv = "POS_AUTO_BACKUP_CRASH_CHILD_DIR";

QString backup_folder(const QString& dir) { return dir + "/backups"; }

// An hour after the newest backup of the folder, so that a run is due.
QDateTime next_due(const QString& folder) {
  const auto newest = settings::newest_auto_backup(folder);
  return newest ? newest->addSecs(3600) : QDateTime(QDate(2026, 1, 15), QTime(9, 30, 5));
}

TEST(AutoBackupCrashChild, BacksUpUntilKilled) {
  const QString dir = qEnvironmentVariable(kChildEnv);
  if (dir.isEmpty()) GTEST_SKIP() << "run by AutoBackupCrashTest only";
  set_app_base_dir_for_tests(dir);
  TestClock clock(next_due(backup_folder(dir)));
  bool announced = false;
  for (;;) {
    const auto run = settings::run_auto_backup_if_due();
    if (!run.ran || !run.ok) {
      std::cerr << "backup failed: " << run.error.toStdString() << std::endl;
      std::abort();
    }
    announce_ready_once(announced);
    clock.advance(3600);
  }
}

// A working file of a backup, or a file SQLite made beside a backup or its working file.
bool is_working_file(const QString& name) {
  for (const char* end : {".part", "-journal", "-wal", "-shm"})
    if (name.endsWith(QLatin1String(end))) return true;
  return false;
}

TEST(AutoBackupCrashTest, TheRunAfterEveryKillLeavesNoWorkingFileAndTenBackups) {
  TempProgramDir dir;
  const QString folder = backup_folder(dir.path());
  ASSERT_TRUE(QDir().mkpath(folder));
  {
    auto conn = connect_db();
    for (int i = 0; i < 300; ++i)
      conn.execute("INSERT INTO products (barcode, name) VALUES (?, 'p')", {QString::number(i)});
    set_setting(conn, "auto_backup", "1");
    set_setting(conn, "backup_interval", "1hour");
    set_setting(conn, "backup_path", folder);
    conn.commit();
  }
  QStringList seen;
  for (int round = 0; round < 40; ++round) {
    const bool after_first = QRandomGenerator::global()->bounded(4) != 0;
    ASSERT_TRUE(run_child_and_kill(kChildEnv, dir.path(), "AutoBackupCrashChild.BacksUpUntilKilled",
                                   after_first))
        << round;
    drop_cached_connections();
    for (const QString& f : QDir(folder).entryList(QDir::Files))
      if (is_working_file(f) && !seen.contains(f.section('.', -1))) seen << f.section('.', -1);
    // A minute on, so the run does not take the killed backup's name and write over its files.
    TestClock clock(next_due(folder).addSecs(61));
    const auto run = settings::run_auto_backup_if_due();
    ASSERT_TRUE(run.ran && run.ok) << round << " " << run.error.toStdString();
    QStringList backups;
    for (const QString& f : QDir(folder).entryList(QDir::Files)) {
      ASSERT_FALSE(is_working_file(f)) << "round " << round << ": " << f.toStdString();
      backups << f;
    }
    ASSERT_LE(backups.size(), settings::kKeptAutoBackups) << round;
    ASSERT_EQ(file_integrity(run.file), "ok") << round;
  }
  std::cout << "working files the kills left: " << seen.join(", ").toStdString() << "\n";
}

}  // namespace
}  // namespace pos::test
