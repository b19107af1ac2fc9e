#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <iostream>

#include "core/db.h"
#include "core/schema.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Relative paths such as "assets/..." resolve in the program folder.
  QDir::setCurrent(pos::get_app_base_dir());
  try {
    pos::init_db();
  } catch (const std::exception& e) {
    std::cerr << "Error initializing DB: " << e.what() << std::endl;
  }
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("dorvane_Core"));
  window.resize(1280, 800);
  window.show();
  return app.exec();
}
