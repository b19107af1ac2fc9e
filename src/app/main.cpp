#include <QDir>
#include <QTimer>

#include "app/guarded_application.h"
#include "app/startup.h"
#include "core/db.h"
#include "platform/logic/memory_allocator.h"

int main(int argc, char** argv) {
  pos::platform::tune_memory_allocator();
  pos::app::GuardedApplication app(argc, argv);
  // Relative paths such as "assets/..." resolve in the program folder.
  QDir::setCurrent(pos::get_app_base_dir());
  pos::app::prepare_process(argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString());
  QTimer::singleShot(0, &app, [&app] {
    pos::app::show_login_and_start();
    app.quit();
  });
  app.exec();
  return 0;
}
