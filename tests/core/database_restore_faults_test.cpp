// A restore under every failure SQLite can meet: each allocation, each read or write failing in
// turn, and the disk full from each write on. It reports the failure and leaves the old content
// and the writers as they were, or it succeeds whole, with this computer's device id; it never
// reports success over a copy it did not make whole, and it leaves no working copy behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <iostream>

#include "core/database_backup.h"
#include "core/db.h"
#include "support/sqlite_faults.h"
#include "support/temp_program_dir.h"

namespace pos::test {
namespace {

// Everything the live database holds: schema and every row, in order.
QString live_content() {
  drop_cached_connections();
  auto conn = connect_db();
  QStringList out;
  const auto tables =
      conn.execute("SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY name");
  for (const db::Row& t : tables) {
    out << t.text(0) + ": " + t.text(1);
    for (const db::Row& r : conn.execute("SELECT * FROM \"" + t.text(0) + "\"")) {
      QStringList cells;
      for (const QVariant& v : r.values()) cells << (v.isNull() ? "NULL" : v.toString());
      out << cells.join('|');
    }
  }
  return out.join('\n');
}

QStringList working_copies(const TempProgramDir& dir) {
  QStringList out;
  for (const QString& f : QDir(dir.path()).entryList(QDir::Files))
    if (f.contains(".restoring") || f.contains(".part")) out << f;
  return out;
}

// The lines of `a` that `b` lacks and the other way round, for a failure's message.
std::string difference(const QString& a, const QString& b) {
  const QStringList la = a.split('\n'), lb = b.split('\n');
  QStringList out;
  for (const QString& l : la)
    if (!lb.contains(l)) out << "- " + l.left(200);
  for (const QString& l : lb)
    if (!la.contains(l)) out << "+ " + l.left(200);
  return out.mid(0, 20).join('\n').toStdString();
}

void remove_safety_copies(const TempProgramDir& dir) {
  for (const QString& f : QDir(dir.path()).entryList({"pos_system.db.before_restore_*"}))
    QFile::remove(dir.file(f));
}

// One slice of a sweep: the calls shard + 1, shard + 1 + shards, ... of one kind. A restore makes
// some ten thousand allocations, so their sweep is cut into slices that run side by side.
struct SweepSlice {
  SqliteFault kind;
  int shard;
  int shards;
};

class RestoreFaultSweep : public ::testing::TestWithParam<SweepSlice> {};

TEST_P(RestoreFaultSweep, EachFailureLeavesTheOldContentOrTheWholeNewOne) {
  ASSERT_TRUE(sqlite_faults_available());
  const SweepSlice slice = GetParam();
  TempProgramDir dir;
  {
    auto conn = connect_db();
    for (int i = 0; i < 40; ++i)
      conn.execute("INSERT INTO products (barcode, name) VALUES (?, 'old')",
                   {"o" + QString::number(i)});
    for (int i = 0; i < 5; ++i)
      conn.execute("INSERT INTO customer_payments (customer_id, amount) VALUES (1, ?)", {i + 1.0});
    set_setting(conn, "device_id", "other-computer");
    conn.commit();
  }
  const QString backup = dir.file("backup.db");
  ASSERT_TRUE(backup_database(backup).ok);
  {
    auto conn = connect_db();
    conn.execute("DELETE FROM products");
    conn.execute("INSERT INTO products (barcode, name) VALUES ('n1', 'new')");
    for (int i = 0; i < 3; ++i)
      conn.execute("INSERT INTO customer_payments (customer_id, amount) VALUES (2, 9)");
    set_setting(conn, "device_id", "this-computer");
    conn.commit();
  }
  const QString before_file = dir.file("before.db");
  ASSERT_TRUE(backup_database(before_file).ok);
  const QString before = live_content();
  // What a restore without a fault makes, and back again.
  ASSERT_TRUE(restore_database(backup).ok);
  const QString after = live_content();
  ASSERT_NE(after, before);
  ASSERT_TRUE(after.contains("device_id|this-computer"));
  ASSERT_TRUE(restore_database(before_file).ok);
  ASSERT_EQ(live_content(), before);
  remove_safety_copies(dir);

  int failed = 0, succeeded = 0;
  for (int n = slice.shard + 1;; n += slice.shards) {
    SCOPED_TRACE("fault at call " + std::to_string(n));
    drop_cached_connections();
    arm_sqlite_fault(slice.kind, n);
    const DatabaseFileResult r = restore_database(backup);
    if (!disarm_sqlite_fault()) {
      // The restore needed fewer calls: the sweep is through.
      ASSERT_TRUE(r.ok) << r.error.toStdString();
      break;
    }
    const QString content = live_content();
    if (r.ok) {
      ++succeeded;
      ASSERT_TRUE(content == after) << difference(content, after);
      ASSERT_TRUE(restore_database(before_file).ok);
    } else {
      ++failed;
      ASSERT_FALSE(r.error.isEmpty());
      ASSERT_TRUE(content == before) << r.error.toStdString() << "\n"
                                     << difference(content, before);
    }
    ASSERT_EQ(working_copies(dir), QStringList());
    remove_safety_copies(dir);
  }
  // Some failures are met inside SQLite and the work goes on: those restores are whole.
  std::cout << failed << " failures reported, " << succeeded << " met inside\n";
  EXPECT_GT(failed, 0);
}

std::vector<SweepSlice> sweep_slices() {
  std::vector<SweepSlice> out{{SqliteFault::io, 0, 1}, {SqliteFault::disk_full, 0, 1}};
  for (int shard = 0; shard < 8; ++shard) out.push_back({SqliteFault::allocation, shard, 8});
  return out;
}

std::string slice_name(const ::testing::TestParamInfo<SweepSlice>& info) {
  static const char* const kinds[] = {"Allocation", "Io", "DiskFull"};
  return kinds[static_cast<int>(info.param.kind)] + std::to_string(info.param.shard);
}

INSTANTIATE_TEST_SUITE_P(Slices, RestoreFaultSweep, ::testing::ValuesIn(sweep_slices()), slice_name);

}  // namespace
}  // namespace pos::test
