#pragma once
// What both screenshot programs do before their first picture: the built program's fonts and
// pictures copied into the fresh program folder, and the main window opened, maximised, for the
// shop's admin.

#include <QDir>
#include <QFile>
#include <QScreen>
#include <QString>
#include <cstdio>
#include <memory>

#include "app/pos_app.h"
#include "support/widget_test_util.h"

namespace pos::screens {

// The shipped fonts and pictures of the built program folder `program` (none when empty).
inline void copy_program_files(const QString& program, const QString& into) {
  if (program.isEmpty()) return;
  const QDir source(program);
  for (const QString& sub :
       {QStringLiteral("fonts"), QStringLiteral("assets"), QStringLiteral("assets/nav_icons")}) {
    QDir().mkpath(QDir(into).filePath(sub));
    for (const QString& name : QDir(source.filePath(sub)).entryList(QDir::Files)) {
      QFile::copy(source.filePath(sub + QLatin1Char('/') + name),
                  QDir(into).filePath(sub + QLatin1Char('/') + name));
    }
  }
  QFile::copy(source.filePath(QStringLiteral("icon.ico")),
              QDir(into).filePath(QStringLiteral("icon.ico")));
}

// The main window for the admin, shown maximised once its pages have loaded; none (after a line
// naming `tool`) when it did not load within 20 s.
inline std::unique_ptr<app::POSApp> open_admin_window(const char* tool) {
  UserData user;
  user.id = 1;
  user.username = QStringLiteral("admin");
  user.role = QStringLiteral("admin");
  user.full_name = QStringLiteral("Admin");
  app::POSApp::Options options;
  options.loading_step_ms = 0;
  options.loading_done_ms = 0;
  auto window = std::make_unique<app::POSApp>(user, std::move(options));
  bool loaded = false;
  QObject::connect(window.get(), &app::POSApp::interface_loaded, [&loaded] { loaded = true; });
  // Xvfb runs no window manager to carry out the maximising: the window takes the screen's
  // room itself, as a maximised window has it.
  window->setGeometry(window->screen()->availableGeometry());
  window->showMaximized();
  if (!test::wait_until([&] { return loaded; }, 20000)) {
    std::fprintf(stderr, "%s: the main window did not load\n", tool);
    return nullptr;
  }
  window->activateWindow();
  return window;
}

}  // namespace pos::screens
