/*
 * Makes a computer fail at a counted SQLite call while it handles a service's answer, either by an
 * error on the sending thread or by the death of a child process. Both ways hang a hook on the
 * fake service that runs just before it answers, so counting starts at the answer and not at the
 * request. For a kill, the parent starts this same test binary again, the hook signals it, and the
 * child's handler arms the fault and reports back through a file.
 */
#include "answer_faults.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <atomic>
#include <chrono>
#include <cstring>
#include <limits>
#include <memory>

#include "cloud/activity_upload.h"
#include "cloud/pulls/pulls.h"
#include "cloud/pushes.h"
#include "cloud/relays.h"
#include "cloud/sync_cycle.h"
#include "suppliers/logic/supplier_ledger.h"

namespace pos::test {

namespace {

using namespace std::chrono_literals;

// The parent passes the child its orders through these variables; a missing directory tells the
// child test that it is in an ordinary run.
constexpr const char* kChildDir = "POS_ANSWER_KILL_DIR";
constexpr const char* kChildUrl = "POS_ANSWER_KILL_URL";
constexpr const char* kChildSender = "POS_ANSWER_KILL_SENDER";
constexpr const char* kChildNth = "POS_ANSWER_KILL_NTH";
constexpr const char* kChildArmed = "POS_ANSWER_KILL_ARMED";

// The child's side of the signal the service sends as it answers: read by the handler alone.
std::atomic<std::thread::id> g_sending_thread{};
int g_nth = 1;
// A fixed buffer filled before the handler is installed, so the handler need not build a path or
// allocate.
char g_armed_file[1024] = {};

// The signal may land on any thread of the child, so the sending thread is named by its stored id.
// The file is created after arming, since the service answers as soon as it sees it.
void arm_kill(int) {
  arm_sqlite_fault_on(g_sending_thread.load(), SqliteFault::kill, g_nth);
  const int fd = ::open(g_armed_file, O_CREAT | O_WRONLY, 0600);
  if (fd >= 0) ::close(fd);
}

template <class Done>
bool wait_until(std::chrono::milliseconds limit, Done done) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

}  // namespace

// The count is too high to be reached: arming is done for its lasting effect on files opened
// later, and no fault fires.
FaultableFiles::FaultableFiles() {
  arm_sqlite_fault(SqliteFault::io, std::numeric_limits<int>::max());
  disarm_sqlite_fault();
}

void register_with(CloudSyncManager& manager, const QString& service_url) {
  manager.set_server_url(service_url);
  manager.set_store_id(QString("s1"));
  manager.set_api_key(QString("key-1"));
  manager.set_pause_function([](std::chrono::milliseconds) {});
}

void send(const QString& sender, CloudSyncManager& manager) {
  manager.push_state()->tuning.timeout = 0.3;
  const cloud::RequestContext context = manager.request_context();
  if (sender == QLatin1String("upload")) {
    manager.is_syncing = true;
    cloud::run_sync(context, {manager.push_state(), suppliers::note_paid});
    manager.is_syncing = false;
  } else if (sender.startsWith(QLatin1String("push:"))) {
    // "push:3" gives 3 after the five-character prefix and so runs the PushKind of value 3; text
    // that is not a number gives 0.
    cloud::run_push(static_cast<cloud::PushKind>(sender.mid(5).toInt()), context,
                    manager.push_state()->tuning);
  } else if (sender == QLatin1String("activity")) {
    cloud::sync_activity_log(context);
  } else if (sender == QLatin1String("deletions")) {
    cloud::relay_deletions(context);
  } else if (sender == QLatin1String("customers")) {
    cloud::pulls::sync_customer_debts_from_cloud(context);
  } else if (sender == QLatin1String("customers, then a kill")) {
    // The sync log's writer is held on a line from before the pull, so the kill ends the child
    // once the pull has committed and before any line of its own is stored.
    std::atomic<bool> held{false};
    // The receiver never returns. It may hold a reference to a local because SIGKILL ends the
    // process before this scope is left.
    context.shared->receivers.set(&held, [&held](const SyncLogLine&) {
      held = true;
      for (;;) std::this_thread::sleep_for(1h);
    });
    context.add_log(LogText::plain(QStringLiteral("held")));
    wait_until(10s, [&] { return held.load(); });
    cloud::pulls::sync_customer_debts_from_cloud(context);
    ::raise(SIGKILL);
  } else {
    ADD_FAILURE() << "no sender " << qPrintable(sender);
  }
  manager.wait_for_log();
}

AnswerFault::AnswerFault(FakeCloudService& service, const QString& method, const QString& path,
                         SqliteFault kind, int nth)
    : service_(service), method_(method), path_(path) {
  // Once: a later request of the same kind finds the fault already counting.
  auto armed = std::make_shared<std::atomic<bool>>(false);
  // The thread id is taken here, in the constructor, because the hook itself may run on a thread
  // of the service. The object must therefore be made on the thread that sends.
  service_.before_answering(method, path, [thread = std::this_thread::get_id(), kind, nth, armed] {
    if (!armed->exchange(true)) arm_sqlite_fault_on(thread, kind, nth);
  });
}

AnswerFault::~AnswerFault() { reached(); }

bool AnswerFault::reached() {
  // The hook goes first, so that no request can arm the fault again after it is disarmed.
  service_.before_answering(method_, path_, {});
  return disarm_sqlite_fault();
}

bool kill_child_in_answer(FakeCloudService& service, const QString& method, const QString& path,
                          const QString& dir, const QString& sender, int nth) {
  const QString armed = dir + QStringLiteral("/answer_kill_armed");
  // A file left by an earlier run would stop the hook from signalling and make the result look
  // like a kill.
  QFile::remove(armed);
  // 0 while the child starts, its id once it runs, -1 once it has ended.
  auto child_id = std::make_shared<std::atomic<qint64>>(0);
  service.before_answering(method, path, [child_id, armed] {
    wait_until(5s, [&] { return child_id->load() != 0; });
    const qint64 id = child_id->load();
    // An id of 0 or -1 must not reach kill(), which would signal a whole group of processes. Once
    // the file exists, later requests leave the running count alone.
    if (id <= 0 || QFile::exists(armed)) return;
    ::kill(pid_t(id), SIGUSR1);
    // The answer goes once the child counts from it.
    wait_until(10s, [&] { return QFile::exists(armed); });
  });
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(kChildDir, dir);
  env.insert(kChildUrl, service.base_url());
  env.insert(kChildSender, sender);
  env.insert(kChildNth, QString::number(nth));
  env.insert(kChildArmed, armed);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  QProcess child;
  child.setProcessEnvironment(env);
  child.setStandardOutputFile(QProcess::nullDevice());
  child.setStandardErrorFile(dir + QStringLiteral("/answer_kill_child.log"));
  // The filter must match the name of the test below, or the child runs nothing and exits
  // normally.
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=AnswerKillChild.SendsUntilKilled")});
  const bool started = child.waitForStarted(10000);
  child_id->store(started ? child.processId() : -1);
  const bool ended = started && child.waitForFinished(120000);
  // Once the child is gone its id may be reused, so the hook must no longer signal it.
  child_id->store(-1);
  service.before_answering(method, path, {});
  if (started && !ended) {
    child.kill();
    child.waitForFinished(10000);
    ADD_FAILURE() << "the child never ended";
    return false;
  }
  // A signal death alone is not enough: without the file, the child died before the answer. When
  // nth is beyond the calls the child makes, it exits normally and this is false.
  return ended && child.exitStatus() == QProcess::CrashExit && QFile::exists(armed);
}

// The computer a kill test runs as a child: it sends, and is ended within the answer's write.
TEST(AnswerKillChild, SendsUntilKilled) {
  const QString dir = qEnvironmentVariable(kChildDir);
  if (dir.isEmpty()) GTEST_SKIP() << "run by the answer kill tests only";
  const FaultableFiles files;
  set_app_base_dir_for_tests(dir);
  g_nth = qEnvironmentVariableIntValue(kChildNth);
  const QByteArray armed = qEnvironmentVariable(kChildArmed).toLocal8Bit();
  // Strictly less, so at most 1023 bytes are copied and the zeroed buffer keeps its terminator.
  ASSERT_LT(size_t(armed.size()), sizeof g_armed_file);
  std::memcpy(g_armed_file, armed.constData(), size_t(armed.size()));
  g_sending_thread = std::this_thread::get_id();
  struct sigaction action = {};
  action.sa_handler = arm_kill;
  sigemptyset(&action.sa_mask);
  // System calls interrupted by the signal resume instead of failing with EINTR, so the signal
  // itself does not disturb the sending.
  action.sa_flags = SA_RESTART;
  ASSERT_EQ(sigaction(SIGUSR1, &action, nullptr), 0);
  CloudSyncManager manager;
  register_with(manager, qEnvironmentVariable(kChildUrl));
  send(qEnvironmentVariable(kChildSender), manager);
}

}  // namespace pos::test
