/*
 * Starts the running test executable again as a filtered child and kills it; the child gets its
 * folder through an environment variable and reports back with one stdout line.
 */
#include "support/crash_child.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <cstdio>

namespace pos::test {

namespace {

// The child's own "ready" line, not the first output (the test framework prints its banner first).
bool wait_for_ready_line(QProcess& child) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 30000) {
    // Buffered lines are drained before the state check, so a "ready" from a child that has
    // already exited still counts.
    while (child.canReadLine()) {
      if (child.readLine().trimmed() == "ready") return true;
    }
    if (child.state() == QProcess::NotRunning) return false;
    child.waitForReadyRead(1000);
  }
  return false;
}

}  // namespace

bool run_child_and_kill(const char* env_name, const QString& dir, const QString& child_filter,
                        bool after_first_write) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QString::fromLatin1(env_name), dir);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  QProcess child;
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + child_filter});
  if (!child.waitForStarted(10000)) return false;
  bool ready = true;
  if (after_first_write) ready = wait_for_ready_line(child);
  // In microseconds, 0 to 19999, so the kill lands at a varying point.
  QThread::usleep(QRandomGenerator::global()->bounded(20000));
  child.kill();
  child.waitForFinished(10000);
  return ready;
}

void announce_ready_once(bool& announced) {
  if (announced) return;
  fputs("ready\n", stdout);
  // A piped stdout is block-buffered: unflushed, the line could stay in the child until the
  // parent's 30 s run out.
  fflush(stdout);
  announced = true;
}

}  // namespace pos::test
