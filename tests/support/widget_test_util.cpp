#include "support/widget_test_util.h"

#include <QCoreApplication>
#include <QEvent>

namespace pos::test {

void flush_events() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}

}  // namespace pos::test
