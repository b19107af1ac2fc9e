/*
 * Drives the Qt event loop by hand, for a fixed number of rounds or until a condition holds.
 */
#include "support/widget_test_util.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QThread>

namespace pos::test {

void flush_events() {
  for (int i = 0; i < 3; ++i) {
    // processEvents() alone can leave objects given to deleteLater() alive, so their deletion is
    // requested by event type.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}

bool wait_until(const std::function<bool()>& done, int timeout_ms) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > timeout_ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return true;
}

}  // namespace pos::test
