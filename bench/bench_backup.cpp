// The instant backup of a 1 GB database against the floor of writing the same bytes as a plain
// file: read in 1 MiB blocks, written, then fsync, in the same run. The floor copies the
// finished backup, not the live file, which only SQLite may open.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <vector>

#include "core/database_backup.h"
#include "core/db.h"
#include "support/temp_program_dir.h"

namespace {

// Takes the size from POS_BENCH_BACKUP_MB; an unset, non-numeric, zero or negative value gives
// 1024.
qint64 target_megabytes() {
  bool ok = false;
  const qint64 mb = qEnvironmentVariableIntValue("POS_BENCH_BACKUP_MB", &ok);
  return ok && mb > 0 ? mb : 1024;
}

// Sales-like rows of about 1 KB until the file reaches the size.
void fill_database(qint64 megabytes) {
  auto conn = pos::connect_db();
  conn.execute_script("CREATE TABLE IF NOT EXISTS bench_rows (id INTEGER PRIMARY KEY, body BLOB)");
  // One row per KB, so 1024 MB asks for 1,048,576 rows; each random body is 1000 bytes, and row
  // and page overhead comes on top.
  const qint64 rows = megabytes * 1024;
  conn.execute(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
      "INSERT INTO bench_rows (body) SELECT randomblob(1000) FROM n",
      {rows});
  conn.commit();
  // Moves the pages still in the write-ahead log into the database file and empties the log. It
  // has to follow the commit, since a checkpoint cannot run inside an open write transaction.
  conn.execute("PRAGMA wal_checkpoint(TRUNCATE)");
}

double plain_copy_seconds(const QString& from, const QString& to) {
  QElapsedTimer t;
  t.start();
  const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY);
  const int out = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char> block(1 << 20);
  for (;;) {
    // The last block is usually short, so n bytes are written rather than the whole buffer; 0
    // marks the end of the file.
    const ssize_t n = ::read(in, block.data(), block.size());
    if (n <= 0) break;
    if (::write(out, block.data(), static_cast<size_t>(n)) != n) break;
  }
  ::fsync(out);
  ::close(out);
  ::close(in);
  return static_cast<double>(t.nsecsElapsed()) / 1e9;
}

void BM_BackupAgainstPlainCopy(benchmark::State& state) {
  pos::test::TempProgramDir dir;
  fill_database(target_megabytes());
  const QString backup = dir.file("backup.db");
  const QString copy = dir.file("copy.db");
  double backup_total = 0;
  double copy_total = 0;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    const auto r = pos::backup_database(backup);
    const double took = static_cast<double>(t.nsecsElapsed()) / 1e9;
    if (!r.ok) {
      state.SkipWithError(r.error.toUtf8().constData());
      break;
    }
    backup_total += took;
    // Reads the backup made just above, so it runs only after a successful one; its time stays out
    // of the reported iteration time.
    copy_total += plain_copy_seconds(backup, copy);
    state.SetIterationTime(took);
    QFile::remove(copy);
  }
  state.counters["megabytes"] = static_cast<double>(QFileInfo(backup).size()) / (1 << 20);
  state.counters["copy_s"] = copy_total / static_cast<double>(state.iterations());
  state.counters["backup_s"] = backup_total / static_cast<double>(state.iterations());
  // Above 1 the backup is slower than the copy: totals of 6 s and 4 s give 1.5. It is 0 when no
  // copy was timed.
  state.counters["ratio"] = copy_total > 0 ? backup_total / copy_total : 0;
  QFile::remove(backup);
}
// Manual time is needed because the loop body also runs the plain copy.
BENCHMARK(BM_BackupAgainstPlainCopy)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  // Initialize has already removed the flags it knows from argv, so whatever is left ends the run
  // with 1.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
