// The program's own entry (see src/app/main.cpp), linked exactly as the program is, that ends
// at the login window's first paint: the start-up benchmark times it as a child process, so it
// sees every library the program loads and no other.

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "app/startup.h"
#include "core/db.h"
#include "security/login_window.h"

namespace {

class ExitAtLoginPaint : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && qobject_cast<pos::LoginWindow*>(watched)) {
      std::fflush(stdout);
      std::_Exit(0);
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

// startup_child <program folder>
int main(int argc, char** argv) {
  if (argc < 2) return 2;
  QApplication app(argc, argv);
  pos::set_app_base_dir_for_tests(QString::fromLocal8Bit(argv[1]));
  QDir::setCurrent(pos::get_app_base_dir());
  ExitAtLoginPaint probe;
  app.installEventFilter(&probe);
  pos::app::prepare_process(QString::fromLocal8Bit(argv[0]));
  QTimer::singleShot(0, &app, [&app] {
    pos::app::show_login_and_start();
    app.quit();
  });
  app.exec();
  return 1;  // the login window was never painted
}
