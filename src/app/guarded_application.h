#pragma once
// The program's application object: an error that a handler lets through to the event loop is
// logged and shown instead of ending the program (a sale in the next minute must still work).

#include <QApplication>

namespace pos::app {

class GuardedApplication : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace pos::app
