/*
 * Puts a handler in front of Qt's current message handler for an object's lifetime, keeping
 * messages that contain "FAIL!" in one file-wide list.
 */
#include "ui_test_util.h"

#include <QMutex>
#include <QtGlobal>

namespace pos::test {
namespace {

QMutex g_mutex;
QStringList g_failures;
QtMessageHandler g_previous = nullptr;

void collect(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.contains(QLatin1String("FAIL!"))) {
    // Qt calls the handler on whichever thread logs.
    QMutexLocker lock(&g_mutex);
    g_failures.push_back(message);
  }
  // Kept or not, each message still reaches the earlier handler, after the lock is released.
  if (g_previous) g_previous(type, context, message);
}

}  // namespace

ModelTesterMessages::ModelTesterMessages() {
  // The list outlives each object, so an earlier one's messages would otherwise count here.
  g_failures.clear();
  g_previous = qInstallMessageHandler(collect);
}

ModelTesterMessages::~ModelTesterMessages() { qInstallMessageHandler(g_previous); }

QStringList ModelTesterMessages::failures() const {
  QMutexLocker lock(&g_mutex);
  return g_failures;
}

}  // namespace pos::test
