// A restore killed at any moment leaves the old content or the new one, never a mix: the test
// re-runs its own executable as a child that restores two backups in turn until it is killed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <iostream>

#include "core/database_backup.h"
#include "core/db.h"
#include "support/crash_child.h"
#include "support/temp_program_dir.h"

namespace pos::test {
namespace {

constexpr const char* kChildEnv = "POS_RESTORE_CRASH_CHILD_DIR";

TEST(RestoreCrashChild, RestoresUntilKilled) {
  const QString dir = qEnvironmentVariable(kChildEnv);
  if (dir.isEmpty()) GTEST_SKIP() << "run by RestoreCrashTest only";
  set_app_base_dir_for_tests(dir);
  bool announced = false;
  for (;;) {
    for (const char* name : {"/a.db", "/b.db"}) {
      const auto r = restore_database(dir + name);
      if (!r.ok) {
        std::cerr << "restore failed: " << r.error.toStdString() << std::endl;
        std::abort();
      }
      announce_ready_once(announced);
    }
  }
}

// The working copies of a restore in the program folder, and every file SQLite makes beside one.
QStringList leftovers(const TempProgramDir& dir) {
  QStringList out;
  for (const QString& f : QDir(dir.path()).entryList(QDir::Files)) {
    bool working = f.contains(".restoring");
    for (const char* end : {".part", ".part-journal", ".part-wal", ".part-shm"})
      working = working || f.endsWith(QLatin1String(end));
    if (working) out << f;
  }
  return out;
}

// Fills the live database with `n` products named `tag` and a matching setting, and writes a
// backup of it to `file`.
void make_generation(const TempProgramDir& dir, const QString& tag, int n, const QString& file) {
  auto conn = connect_db();
  conn.execute("DELETE FROM products");
  for (int i = 0; i < n; ++i) {
    conn.execute("INSERT INTO products (barcode, name) VALUES (?, ?)",
                 {tag + QString::number(i), tag});
  }
  set_setting(conn, "crash_generation", tag);
  conn.commit();
  ASSERT_TRUE(backup_database(dir.file(file)).ok);
}

TEST(RestoreCrashTest, EveryKillLeavesOneWholeGeneration) {
  TempProgramDir dir;
  make_generation(dir, "A", 300, "a.db");
  make_generation(dir, "B", 700, "b.db");
  int seen_a = 0;
  int seen_b = 0;
  int left_behind = 0;
  QStringList kinds;
  for (int round = 0; round < 60; ++round) {
    const bool after_first = QRandomGenerator::global()->bounded(4) != 0;
    ASSERT_TRUE(run_child_and_kill(kChildEnv, dir.path(), "RestoreCrashChild.RestoresUntilKilled",
                                   after_first))
        << round;
    drop_cached_connections();
    // What the kill left beside the database goes at the next start, and nothing else does.
    const QStringList before = leftovers(dir);
    if (!before.isEmpty()) ++left_behind;
    for (const QString& f : before)
      if (!kinds.contains(f.section('.', -1))) kinds << f.section('.', -1);
    remove_restore_leftovers();
    ASSERT_EQ(leftovers(dir), QStringList()) << round;
    for (const char* name : {"/a.db", "/b.db", "/pos_system.db"})
      ASSERT_TRUE(QFile::exists(dir.path() + name)) << round;
    auto conn = connect_db();
    ASSERT_EQ(conn.scalar("PRAGMA integrity_check").toString(), "ok") << round;
    const QString tag =
        conn.scalar("SELECT value FROM settings WHERE key='crash_generation'").toString();
    const int total = conn.scalar("SELECT COUNT(*) FROM products").toInt();
    const int tagged = conn.scalar("SELECT COUNT(*) FROM products WHERE name=?", {tag}).toInt();
    ASSERT_TRUE(tag == "A" || tag == "B") << round;
    ASSERT_EQ(total, tag == "A" ? 300 : 700) << "round " << round;
    ASSERT_EQ(tagged, total) << "round " << round;
    (tag == "A" ? seen_a : seen_b)++;
  }
  std::cout << "kills ending on A: " << seen_a << ", on B: " << seen_b
            << ", leaving copies behind: " << left_behind << " (" << kinds.join(", ").toStdString()
            << ")\n";
}

}  // namespace
}  // namespace pos::test
