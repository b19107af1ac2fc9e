// An error that a handler lets through reaches the application object: it is shown, and the
// events after it are still delivered.
#include "app/guarded_application.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <stdexcept>

#include "core/db.h"
#include "support/no_printers.h"
#include "support/shown_boxes.h"
#include "support/temp_root.h"

namespace pos {
namespace {

// Each case throws from a timer callback, outside any code that could catch it, so the exception
// travels up to the application object.
TEST(EventLoopErrors, AnErrorOfAHandlerIsShownAndLaterEventsStillRun) {
  struct Case {
    const char* name;
    std::function<void()> fail;
    const char* shown;
  };
  const Case cases[] = {
      {"database", [] { throw db::DbError("database disk image is malformed", 11); },
       "database disk image is malformed"},
      {"other", [] { throw std::runtime_error("no room left"); }, "no room left"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ShownBoxes boxes;
    bool later = false;
    // The throwing timer is due at 0 ms and the flag at 1 ms, so `later` shows that delivery goes
    // on after the error.
    QTimer::singleShot(0, c.fail);
    QTimer::singleShot(1, [&later] { later = true; });
    // The clock bounds the wait: an event that never comes fails the test after 5 s instead of
    // hanging it.
    QElapsedTimer clock;
    clock.start();
    while (!later && clock.elapsed() < 5000) QCoreApplication::processEvents();
    EXPECT_TRUE(later);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].kind, MessageKind::Error);
    EXPECT_TRUE(boxes.boxes[0].text.contains(QString::fromLatin1(c.shown)))
        << boxes.boxes[0].text.toStdString();
  }
}

}  // namespace
}  // namespace pos

int main(int argc, char** argv) {
  const pos::test::TempRoot temp_root;
  // Qt reads the platform while the application object is built, so this must come first; a value
  // already set in the environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  pos::app::GuardedApplication app(argc, argv);
  const pos::test::NoMachinePrinters no_printers;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
