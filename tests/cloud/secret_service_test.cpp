// The key against a real Secret Service: a private D-Bus session with its own unlocked
// gnome-keyring, in a child run of this test program.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "cloud/keychain_store.h"
#include "core/qstring_printer.h"

namespace pos {
namespace {

using namespace std::chrono_literals;

// Set only in the child's environment; its presence tells the test which of its two roles it
// plays.
constexpr const char* kChild = "POS_TEST_OWN_SECRET_SERVICE";
// The child's exit code when the keyring would not start.
constexpr int kNoKeyring = 77;

// Runs in the child. The second write under the same name must replace the first key, and after
// the removal a read must still bring an answer, Missing, rather than no value at all.
void round_trip() {
  cloud::KeychainStore store;
  const QString name = "api_key /test/program folder";
  ASSERT_TRUE(cloud::write_key(store, name, "secret-1", 10s));
  const auto read = cloud::read_key(store, name, 10s);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->answer, cloud::ApiKeyStore::Answer::Found);
  EXPECT_EQ(read->key, "secret-1");
  ASSERT_TRUE(cloud::write_key(store, name, "secret-2", 10s));
  EXPECT_EQ(cloud::read_key(store, name, 10s)->key, "secret-2");
  ASSERT_TRUE(cloud::remove_key(store, name, 10s));
  const auto gone = cloud::read_key(store, name, 10s);
  ASSERT_TRUE(gone.has_value());
  EXPECT_EQ(gone->answer, cloud::ApiKeyStore::Answer::Missing);
}

TEST(RealSecretService, TheKeyIsWrittenReadAndRemoved) {
  // Without this branch the child would start a child of its own, and so on without end.
  if (qEnvironmentVariableIsSet(kChild)) return round_trip();
  const QString session = QStandardPaths::findExecutable("dbus-run-session");
  const QString keyring = QStandardPaths::findExecutable("gnome-keyring-daemon");
  if (session.isEmpty()) GTEST_SKIP() << "dbus-run-session is not installed";
  if (keyring.isEmpty()) GTEST_SKIP() << "gnome-keyring-daemon is not installed";
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // HOME and both XDG folders point into the temporary folder, so the keyring neither reads nor
  // changes the user's own. The folder is declared before the process and so outlives it.
  env.insert(kChild, "1");
  env.insert("HOME", home.path());
  env.insert("XDG_RUNTIME_DIR", home.path());
  env.insert("XDG_DATA_HOME", home.path() + "/data");
  QProcess child;
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  // The "sh" passed after the script fills $0, making $1 the keyring daemon and $2 this program.
  // exec hands the shell's place to the test, so its exit code becomes the child's. The filter
  // repeats this test's name and must change with it.
  const QString script =
      QString(
          "echo pos-session-started; printf pw | \"$1\" --unlock --components=secrets >/dev/null "
          "2>&1 || exit %1; "
          "exec \"$2\" --gtest_filter=RealSecretService.TheKeyIsWrittenReadAndRemoved")
          .arg(kNoKeyring);
  child.start(session,
              {"--", "sh", "-c", script, "sh", keyring, QCoreApplication::applicationFilePath()});
  ASSERT_TRUE(child.waitForStarted(10000)) << child.errorString().toStdString();
  ASSERT_TRUE(child.waitForFinished(60000));
  const QString output = QString::fromUtf8(child.readAll());
  // The script prints this marker first, so its absence means the session never ran the script: a
  // matter of the machine, hence a skip.
  if (!output.contains("pos-session-started"))
    GTEST_SKIP() << "a private D-Bus session would not start: " << output.toStdString();
  if (child.exitCode() == kNoKeyring)
    GTEST_SKIP() << "gnome-keyring would not start in a private session";
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
  // Exit code 0 is not enough: googletest also returns it when the test was skipped or the filter
  // matched nothing.
  EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

}  // namespace
}  // namespace pos
