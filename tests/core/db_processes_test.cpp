// Several processes on one database file: the test re-runs its own executable as children.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "core/db.h"
#include "core/schema.h"

namespace pos {
namespace {

// Starts three copies of this executable against one empty temporary folder, round after round, so
// that their init_db calls compete to create the same database. The folder's path travels in the
// environment variable named here, and a gtest filter limits each copy to the child test. A child
// reports back through its exit code, and its merged output is shown when that is not 0.
constexpr const char* kCreateChildEnv = "POS_DB_CREATE_CHILD_DIR";

// The child: opens the program folder its parent names and creates the database there.
TEST(DbCreateChild, CreatesTheDatabase) {
  const QString dir = qEnvironmentVariable(kCreateChildEnv);
  // A plain run of the whole suite has no such variable, so the test skips before touching a
  // folder.
  if (dir.isEmpty()) GTEST_SKIP() << "run by DbProcesses only";
  set_app_base_dir_for_tests(dir);
  init_db();
  auto conn = connect_db();
  ASSERT_EQ(conn.scalar("PRAGMA journal_mode").toString(), "wal");
}

TEST(DbProcesses, SeveralProcessesCreatingOneDatabaseAllSucceed) {
  constexpr int kRounds = 8;
  constexpr int kChildren = 3;
  for (int round = 0; round < kRounds; ++round) {
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kCreateChildEnv, dir.path());
    std::vector<std::unique_ptr<QProcess>> children;
    for (int i = 0; i < kChildren; ++i) {
      auto child = std::make_unique<QProcess>();
      child->setProcessEnvironment(env);
      child->setProcessChannelMode(QProcess::MergedChannels);
      children.push_back(std::move(child));
    }
    // A separate loop from the waiting one: waiting after each start would run the children one
    // after another, and nothing would overlap.
    for (auto& child : children)
      child->start(QCoreApplication::applicationFilePath(),
                   {"--gtest_filter=DbCreateChild.CreatesTheDatabase"});
    for (auto& child : children) {
      ASSERT_TRUE(child->waitForFinished(120000)) << "round " << round;
      EXPECT_EQ(child->exitCode(), 0) << "round " << round << "\n"
                                      << child->readAll().toStdString();
    }
  }
}

}  // namespace
}  // namespace pos
